/*
 * Keeps the inbox in step with the service by polling, driven by three timers and by changes of
 * session and foreground state. Session changes and returns to the foreground go through
 * `restartSyncIfNeeded`, which decides which timers run; each poll is a detached `syncInbox`
 * coroutine. `m_isSyncing` keeps polls from overlapping, and `m_sessionGeneration` lets a
 * suspended poll notice that its session is gone. Push registration runs apart from polling, on
 * its own delay.
 */
#include "realtime/InboxSyncController.h"

#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/InboxPreview.h"
#include "notifications/PushNotificationsService.h"
#include "platform/AppLifecycle.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

// The token counts too: a new token for the same user and device also ends the poll in flight.
bool sameIdentity(const Session& a, const Session& b) {
    return a.authToken == b.authToken && a.userId == b.userId && a.deviceId == b.deviceId;
}

} // namespace

InboxSyncController::InboxSyncController(QObject* parent)
    : InboxSyncController(AppContext::current(), {}, parent) {}

InboxSyncController::InboxSyncController(AppContext& context, InboxSyncTimings timings,
                                         QObject* parent)
    : QObject(parent)
    , m_api(context.apiClientProvider())
    , m_session(context.sessionProvider())
    , m_inbox(context.contactsProvider())
    , m_push(context.pushNotificationsProvider())
    , m_lifecycle(context.appLifecycle())
    , m_timings(timings) {
    m_syncTimer.setInterval(m_timings.syncInterval);
    m_pushRegistrationTimer.setInterval(m_timings.pushRegistrationDelay);
    m_pushRegistrationTimer.setSingleShot(true);
    m_bannerTimer.setInterval(m_timings.bannerDuration);
    m_bannerTimer.setSingleShot(true);
    connect(&m_syncTimer, &QTimer::timeout, this, &InboxSyncController::startSync);
    connect(&m_pushRegistrationTimer, &QTimer::timeout, this,
            [this] { startDetached(ensurePushRegistered(), u"push registration"_s); });
    connect(&m_bannerTimer, &QTimer::timeout, this, &InboxSyncController::removeBanner);

    connect(m_lifecycle, &AppLifecycle::foregroundChanged, this,
            &InboxSyncController::didChangeAppLifecycleState);
    connect(m_session, &SessionController::stateChanged, this,
            &InboxSyncController::onSessionChanged);
    // The session may be signed in already, and then no signal would start the timers. The first
    // poll comes one interval later, as nothing here starts one directly.
    restartSyncIfNeeded();
}

void InboxSyncController::onSessionChanged(const Session& previous, const Session& next) {
    if (!sameIdentity(previous, next)) {
        // The poll in flight belongs to the previous session: it stops at its next step, and
        // the banner with that session's message goes.
        ++m_sessionGeneration;
        // Lets the new session poll without waiting for the old request. The old poll cannot clear
        // the flag under it later: started in generation 3, say, it finds 4 and leaves the flag
        // alone.
        m_isSyncing = false;
        removeBanner();
    }
    restartSyncIfNeeded();
}

void InboxSyncController::didChangeAppLifecycleState(bool foreground) {
    if (!foreground) {
        // Only the polling stops; a pending push registration and a poll already running go on.
        m_syncTimer.stop();
        return;
    }
    restartSyncIfNeeded();
    // Polls at once, since the restarted timer would first fire a whole interval later.
    startSync();
}

void InboxSyncController::restartSyncIfNeeded() {
    m_syncTimer.stop();
    m_pushRegistrationTimer.stop();
    if (!m_session->state().isAuthenticated()) {
        // Forgotten on sign-out, so that the same user signing in again is registered again.
        m_registeredPushKey.clear();
        return;
    }
    // Started on each restart, even in the background; `ensurePushRegistered` returns early when
    // the key is already registered.
    m_pushRegistrationTimer.start();
    // Polling pauses in the background; the return to the foreground restarts it.
    if (m_lifecycle->isForeground())
        m_syncTimer.start();
}

void InboxSyncController::startSync() {
    startDetached(syncInbox(), u"inbox sync"_s);
}

QCoro::Task<> InboxSyncController::syncInbox() {
    // A copy, so that messages are acknowledged with the same token they were fetched with.
    const Session session = m_session->state();
    if (m_isSyncing || !session.isAuthenticated())
        co_return;
    m_isSyncing = true;
    const quint64 generation = m_sessionGeneration;
    // The controller may be destroyed while a request is awaited; `self` is tested before any
    // member is read.
    QPointer self = this;
    const MessagesApi messages(m_api);
    try {
        auto fetching = messages.fetchOfflineMessages(session.authToken);
        const QList<ChatMessage> offline = co_await std::move(fetching);
        bool handled = false;
        for (const ChatMessage& message : offline) {
            // Checked for each message, because the acknowledgement below suspends. A stale poll
            // returns without touching `m_isSyncing`, which may by now belong to a newer poll.
            if (!self || !isCurrent(generation))
                co_return;
            // Without an id a message can be neither told apart nor acknowledged.
            if (message.messageId.isEmpty())
                continue;
            const QString preview = buildSyncListPreview(message);
            // A message offered again after a failed acknowledgement skips the banner, but is
            // still applied and acknowledged.
            if (!m_announcedMessageIds.contains(message.messageId)) {
                m_announcedMessageIds.insert(message.messageId);
                showBanner(preview);
                emit messageAnnounced(message.roomId, message.senderId, preview);
            }
            // Applied before it is acknowledged: in the other order, a poll stopped in between
            // could lose the message.
            m_inbox->applyMessage(message, preview);
            handled = true;
            // Has its own handler so that one failed acknowledgement does not end the loop for the
            // remaining messages.
            try {
                auto acknowledging = messages.ackMessage(message.messageId, session.authToken);
                co_await std::move(acknowledging);
            } catch (...) {
                // The service offers the message again at a later poll.
            }
        }
        if (handled && self && isCurrent(generation))
            startDetached(m_inbox->refresh(), u"inbox refresh after sync"_s);
    } catch (...) {
        // The next tick tries again.
    }
    if (self && isCurrent(generation))
        m_isSyncing = false;
}

QCoro::Task<> InboxSyncController::ensurePushRegistered() {
    const Session session = m_session->state();
    if (!session.isAuthenticated()) {
        m_registeredPushKey.clear();
        co_return;
    }
    const QString key = session.userId + u':' + session.deviceId;
    if (key == m_registeredPushKey)
        co_return;
    QPointer self = this;
    try {
        auto registering = m_push->registerForSession(m_api, session);
        co_await std::move(registering);
    } catch (...) {
        co_return; // the next restart tries again
    }
    if (!self)
        co_return;
    // The session may have changed during the registration. The key, such as "u1:d2", is stored
    // only if it still matches; otherwise the new session would look registered.
    const Session current = m_session->state();
    if (current.isAuthenticated() && current.userId + u':' + current.deviceId == key)
        m_registeredPushKey = key;
}

void InboxSyncController::showBanner(const QString& preview) {
    // Clearing first stops the old countdown, so each banner gets its full time. Replacing a
    // visible banner emits `bannerChanged` twice, first with empty text.
    removeBanner();
    m_bannerText = u"Новое сообщение: "_s + preview;
    m_bannerTimer.start();
    emit bannerChanged();
}

void InboxSyncController::removeBanner() {
    m_bannerTimer.stop();
    // The fixed prefix keeps a shown banner's text from being empty even with an empty preview, so
    // empty means none is shown.
    if (m_bannerText.isEmpty())
        return;
    m_bannerText.clear();
    emit bannerChanged();
}

} // namespace zelk
