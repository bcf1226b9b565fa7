#pragma once

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QSet>

class QDBusError;

namespace zelk {

// Desktop notices over D-Bus through the freedesktop.org notification service
// (org.freedesktop.Notifications), which GNOME, KDE Plasma and the other Linux desktops
// provide. Each notice offers the default action, which activates it; one shown under a key
// replaces the previous one of that key. Calls are asynchronous; without the service nothing
// is shown and one developer log line tells why.
class ZELKCORE_EXPORT FreedesktopNotifier : public DesktopNotifier {
    Q_OBJECT

public:
    static const QString service;
    static const QString path;
    static const QString interface;

    // `appName` and `desktopEntry` (the app's .desktop id, also its icon name) tell the
    // service whose notices these are.
    FreedesktopNotifier(QDBusConnection bus, QString appName, QString desktopEntry,
                        QObject* parent = nullptr);

    void show(const DesktopNotification& notification) override;

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void send(const DesktopNotification& notification);
    void sent(const QString& key, uint id);
    void reportFailure(const QString& why);

    QDBusConnection m_bus;
    const QString m_appName;
    const QString m_desktopEntry;
    // A service that reads markup in bodies gets the text escaped, so that a message never
    // becomes a link or an image; one that declares no markup gets it as it is.
    bool m_escapeMarkup = true;
    bool m_failureReported = false;
    QHash<QString, uint> m_idOfKey;
    QHash<uint, QString> m_keyOfId;
    // Keys whose Notify call awaits its id; a notice for such a key waits for it, so that it
    // replaces the one in flight instead of appearing beside it.
    QSet<QString> m_inFlight;
    QHash<QString, DesktopNotification> m_waiting;
};

} // namespace zelk
