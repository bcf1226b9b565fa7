#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace zelk::test {

// A desktop notification service (org.freedesktop.Notifications) on the session bus, on a
// connection of its own, that records the notices it is given and activates them on request:
// what a test listens with on a private session bus.
class TestNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString appName;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        uint id;
    };

    // `capabilities` is what the service declares; "body-markup" means bodies are markup.
    explicit TestNotificationService(QStringList capabilities = {QStringLiteral("body"),
                                                                 QStringLiteral("body-markup"),
                                                                 QStringLiteral("actions")})
        : m_capabilities(std::move(capabilities))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName())) {
        m_bus.registerObject(path(), this, QDBusConnection::ExportAllSlots);
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~TestNotificationService() override {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(connectionName());
    }

    bool isRegistered() const { return m_registered; }
    QList<Notice> notices() const { return m_notices; }

    // The user clicks the notice `id`.
    void activate(uint id) {
        QDBusMessage signal =
            QDBusMessage::createSignal(path(), QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        m_bus.send(signal);
    }

public slots:
    QStringList GetCapabilities() { return m_capabilities; }

    uint Notify(const QString& appName, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        const uint id = replacesId != 0 ? replacesId : ++m_lastId;
        m_notices.append({appName, replacesId, summary, body, actions, hints, id});
        return id;
    }

private:
    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }
    static QString connectionName() { return QStringLiteral("test-notification-service"); }

    QStringList m_capabilities;
    QDBusConnection m_bus;
    bool m_registered = false;
    QList<Notice> m_notices;
    uint m_lastId = 0;
};

} // namespace zelk::test
