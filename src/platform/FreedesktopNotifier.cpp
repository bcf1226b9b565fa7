/*
 * Sends notices to the notification service over D-Bus and keeps two tables, key to id and id to
 * key, in step. `show` either sends a notice or parks it while an earlier one of its key awaits a
 * reply. The reply handler records the id the service gave, then sends what was parked. Signals
 * from the service come back with an id, which the tables turn into a key for `activated`, or drop
 * when the notice closes.
 */
#include "platform/FreedesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcDesktopNotifications, "zelk.notifications")

// The service picks its own default time for a notice to stay.
constexpr int serviceDefaultTimeout = -1;

} // namespace

const QString FreedesktopNotifier::service = u"org.freedesktop.Notifications"_s;
const QString FreedesktopNotifier::path = u"/org/freedesktop/Notifications"_s;
const QString FreedesktopNotifier::interface = u"org.freedesktop.Notifications"_s;

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QString appName, QString desktopEntry,
                                         QObject* parent)
    : DesktopNotifier(parent)
    , m_bus(std::move(bus))
    , m_appName(std::move(appName))
    , m_desktopEntry(std::move(desktopEntry)) {
    // Without a bus nothing is subscribed or asked here; `show` reports the failure when it is
    // first used.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(service, path, interface, u"ActionInvoked"_s, this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, u"NotificationClosed"_s, this,
                  SLOT(onNotificationClosed(uint, uint)));

    // The answer arrives later through the event loop, so notices can be sent before it is known.
    // Until then, and if the call fails, `m_escapeMarkup` keeps its initial true.
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(QDBusMessage::createMethodCall(
                                        service, path, interface, u"GetCapabilities"_s)),
                                    this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (!reply.isError())
                    m_escapeMarkup = reply.value().contains(u"body-markup"_s);
            });
}

void FreedesktopNotifier::show(const DesktopNotification& notification) {
    if (!m_bus.isConnected()) {
        reportFailure(u"no D-Bus session bus"_s);
        return;
    }
    // Only the newest waiting notice of a key is kept. If A, B and C come quickly under one key, A
    // is sent, C overwrites B, and C goes out once A is answered.
    if (m_inFlight.contains(notification.key)) {
        m_waiting.insert(notification.key, notification);
        return;
    }
    send(notification);
}

void FreedesktopNotifier::send(const DesktopNotification& notification) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"Notify"_s);
    const QVariantMap hints{{u"desktop-entry"_s, m_desktopEntry},
                            {u"category"_s, u"im.received"_s}};
    // The second argument is the id to replace; 0, given for a key without a recorded id, asks for
    // a new notice. With escaping on, a body "a < b" is sent as "a &lt; b".
    call << m_appName << m_idOfKey.value(notification.key, 0u) << m_desktopEntry
         << notification.title
         << (m_escapeMarkup ? notification.body.toHtmlEscaped() : notification.body)
         << QStringList{u"default"_s, u"Открыть"_s} << hints << serviceDefaultTimeout;

    // The reply handler runs after `notification` may be gone, so it captures this copy.
    const QString key = notification.key;
    m_inFlight.insert(key);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                const QDBusPendingReply<uint> reply = *pending;
                // This has to come before the parked notice is sent, because `send` marks the key
                // as in flight again and a later removal would erase that mark.
                m_inFlight.remove(key);
                if (reply.isError())
                    reportFailure(reply.error().name() + u": "_s + reply.error().message());
                else
                    sent(key, reply.value());
                // A parked notice is sent even when the earlier call failed. `take` empties the
                // slot, so it goes out once.
                if (m_waiting.contains(key))
                    send(m_waiting.take(key));
            });
}

void FreedesktopNotifier::sent(const QString& key, uint id) {
    const uint previous = m_idOfKey.value(key, 0u);
    // The service may answer with another id than the one to be replaced. If a key had 7 and the
    // reply is 9, the entry for 7 is dropped, so a late signal for 7 finds no key.
    if (previous != id)
        m_keyOfId.remove(previous);
    m_idOfKey.insert(key, id);
    m_keyOfId.insert(id, key);
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString& action) {
    // Ids that are not recorded here are ignored, as is any action but the one offered in `send`.
    const auto key = m_keyOfId.constFind(id);
    if (key != m_keyOfId.cend() && action == u"default")
        emit activated(*key);
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint) {
    const QString key = m_keyOfId.take(id);
    // The key's id is forgotten only if it is still the closed one, so closing an outdated notice
    // leaves its successor replaceable. The next notice of a forgotten key is sent with id 0.
    if (!key.isEmpty() && m_idOfKey.value(key) == id)
        m_idOfKey.remove(key);
}

void FreedesktopNotifier::reportFailure(const QString& why) {
    // The flag is never reset, so later failures of this object are silent, whatever their cause.
    if (m_failureReported)
        return;
    m_failureReported = true;
    qCInfo(lcDesktopNotifications).noquote() << u"Desktop notifications are off: "_s + why;
}

std::unique_ptr<DesktopNotifier> systemDesktopNotifier() {
    // The name is read once, so the application has to set it before this call.
    const QString desktopEntry = QGuiApplication::desktopFileName();
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus(), u"ZELK Messenger"_s,
                                                 desktopEntry);
}

} // namespace zelk
