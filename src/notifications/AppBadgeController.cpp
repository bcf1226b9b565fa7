/*
 * Keeps the application badge in step with the session and the inbox. Changes of either run build,
 * which sends only a count that differs from the last one, while a return to the foreground runs
 * refreshBadgeFromProviders, which sends without comparing. Both paths record the count in
 * m_lastBadgeCount, so build does not repeat what a refresh has just sent.
 */
#include "notifications/AppBadgeController.h"

#include "core/AppContext.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "notifications/PushNotificationsService.h"
#include "platform/AppLifecycle.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

AppBadgeController::AppBadgeController(QObject* parent)
    : AppBadgeController(AppContext::current(), parent) {}

AppBadgeController::AppBadgeController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_session(context.sessionProvider())
    , m_inbox(context.contactsProvider())
    , m_push(context.pushNotificationsProvider()) {
    connect(m_session, &SessionController::stateChanged, this, &AppBadgeController::build);
    connect(m_inbox, &InboxController::stateChanged, this, &AppBadgeController::build);
    connect(context.appLifecycle(), &AppLifecycle::foregroundChanged, this,
            &AppBadgeController::didChangeAppLifecycleState);
    // The signals report later changes only, so the first count is taken here. m_lastBadgeCount is
    // still empty and equals no number, so even a first count of 0 is sent.
    build();
}

qint64 AppBadgeController::unreadCount(const QList<Contact>& contacts) {
    qint64 total = 0;
    for (const Contact& contact : contacts) {
        // With a wall at 5 unread and a chat at 3, the total is 3.
        if (contact.kind != u"wall")
            total += contact.unreadCount;
    }
    return total;
}

void AppBadgeController::build() {
    const qint64 count =
        m_session->state().isAuthenticated() ? unreadCount(m_inbox->contacts()) : 0;
    if (m_lastBadgeCount == count)
        return;
    // Recorded before the delayed send, so a second signal arriving meanwhile with the same total
    // queues nothing more.
    m_lastBadgeCount = count;
    // Sent once the change that caused it is over, and only while the bridge exists.
    QTimer::singleShot(
        0, this, [this, count] { startDetached(m_push->setBadgeCount(count), u"badge update"_s); });
}

void AppBadgeController::didChangeAppLifecycleState(bool foreground) {
    if (foreground)
        startDetached(refreshBadgeFromProviders(), u"badge refresh"_s);
}

QCoro::Task<> AppBadgeController::refreshBadgeFromProviders() {
    qint64 count = 0;
    if (m_session->state().isAuthenticated()) {
        if (!m_inbox->state().hasData()) {
            // The rebuild after the inbox loads sends the badge.
            startDetached(m_inbox->refresh(), u"inbox refresh for the badge"_s);
            co_return;
        }
        count = unreadCount(m_inbox->contacts());
    }
    // Stored without a comparison, because the foreground refresh must send the badge even when
    // the total is unchanged.
    m_lastBadgeCount = count;
    auto sending = m_push->setBadgeCount(count);
    co_await std::move(sending);
}

} // namespace zelk
