/*
 * Announces the badge count as a broadcast D-Bus signal that names the application by its desktop
 * entry.
 */
#include "UnityLauncherBadge.h"

#include <QDBusMessage>
#include <QVariantMap>

#include <stdexcept>

const QString UnityLauncherBadge::interface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString UnityLauncherBadge::path = QStringLiteral("/app/zelk/Messenger/LauncherEntry");

UnityLauncherBadge::UnityLauncherBadge(QDBusConnection bus, const QString& desktopId)
    : m_bus(std::move(bus))
    , m_appUri(QStringLiteral("application://%1.desktop").arg(desktopId)) {}

void UnityLauncherBadge::show(int count) {
    if (!m_bus.isConnected())
        throw std::runtime_error("no D-Bus session bus");
    QDBusMessage update = QDBusMessage::createSignal(path, interface, QStringLiteral("Update"));
    // Docks read the count as a 64-bit integer.
    update << m_appUri
           << QVariantMap{{QStringLiteral("count"), QVariant::fromValue(qint64(count))},
                          {QStringLiteral("count-visible"), count > 0}};
    // A signal has no reply: true means only that the message was queued, not that a dock has
    // shown the count.
    if (!m_bus.send(update))
        throw std::runtime_error("the launcher entry signal was not sent: " +
                                 m_bus.lastError().message().toStdString());
}
