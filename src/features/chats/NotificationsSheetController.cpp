/*
 * Drives the notifications sheet from a loader shared with other parts of the program. open starts
 * loadAndShow inside m_loading, which waits until the loader is at rest, copies its result into
 * the list model and the unread count, and only then asks for the sheet. A failure on that path
 * reaches the screen through the error text of m_loading. Opening a card runs as a detached task
 * instead, so it may outlast this object.
 */
#include "features/chats/NotificationsSheetController.h"

#include "api/AppNotificationsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/async/AsyncLoaderBase.h"
#include "features/chat/ChatFailureText.h"
#include "features/chats/NotificationSheetText.h"
#include "features/chats/SheetPalette.h"
#include "models/AppNotificationsResult.h"

#include <QCoroSignal>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {
// Finishes at the loader's next stateChanged. The signal does not say which state was reached, so
// the caller has to test the loader again.
QCoro::Task<> nextStateOf(AsyncLoaderBase* loader) {
    auto changed = qCoro(loader, &AsyncLoaderBase::stateChanged);
    co_await std::move(changed);
}
} // namespace

NotificationsSheetController::NotificationsSheetController(QObject* parent)
    : NotificationsSheetController(AppContext::current(), parent) {}

NotificationsSheetController::NotificationsSheetController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_notifications(*context.appNotificationsProvider())
    , m_session(context.sessionProvider())
    , m_api(*context.appNotificationsApiProvider())
    , m_serverUrl(context.serverUrl())
    , m_loading(new PendingOperation(this)) {
    // The text also changes when an error is cleared, so an empty one must not raise a notice.
    connect(m_loading, &PendingOperation::errorTextChanged, this, [this] {
        if (!m_loading->errorText().isEmpty())
            emit noticeRequested(m_loading->errorText());
    });
}

QString NotificationsSheetController::subtitle() const {
    return notificationsSubtitle(m_unreadCount);
}

void NotificationsSheetController::open() {
    if (token().isEmpty())
        return;
    m_loading->run([this] { return loadAndShow(); },
                   [](std::exception_ptr failure) {
                       return failureLine(u"Не удалось загрузить уведомления: "_s, failure);
                   });
}

QCoro::Task<> NotificationsSheetController::loadAndShow() {
    // A failed earlier load is no result: fetch again rather than show the old failure.
    if (m_notifications.hasError())
        m_notifications.reload();
    // A refresh is waited for as well as a first load, so the sheet does not open on a list that
    // is about to be replaced. One state change may lead to another busy state, hence a loop and
    // not a single wait.
    while (m_notifications.isLoading() || m_notifications.isRefreshing()) {
        auto change = m_loading->guard(nextStateOf(&m_notifications));
        co_await std::move(change);
    }
    // Throwing hands the loader's error to the failure handler given in open, which puts the
    // Russian prefix before it.
    if (m_notifications.hasError())
        throw std::runtime_error(m_notifications.errorText().toStdString());
    const auto result = m_notifications.valueVariant().value<AppNotificationsResult>();
    // The rows and the count are stored before sheetRequested, so a screen that opens the sheet at
    // once reads the new values.
    m_items.setNotifications(result.notifications, m_serverUrl);
    m_unreadCount = result.unreadCount;
    emit subtitleChanged();
    emit sheetRequested();
}

void NotificationsSheetController::openNotification(int row) {
    // notificationAt returns an empty notification for a bad row, so without this check a
    // mark-read request would go out for it.
    if (row < 0 || row >= m_items.rowCount())
        return;
    // The notification and the token are passed by value: the task keeps its own copies even if a
    // later open replaces the list.
    startDetached(markReadAndOpen(m_items.notificationAt(row), token()),
                  u"opening a notification"_s);
}

// Best effort, and not a pending operation of the sheet: the bell's count is fetched again
// even when the screen closes meanwhile, and the profile opens whether the mark was stored.
QCoro::Task<> NotificationsSheetController::markReadAndOpen(AppNotification notification,
                                                            QString token) {
    // After the co_await this object may be gone, so the loader's address is taken now and self is
    // tested before emitting. The loader itself has to outlive the request.
    QPointer self = this;
    AsyncLoaderBase* loader = &m_notifications;
    try {
        auto marking = m_api.markRead(notification.id, token);
        co_await std::move(marking);
    } catch (...) {
        // The profile opens even when the mark is not stored.
    }
    loader->reload();
    if (self)
        emit profileRequested(AppRouter::profileLocation(notification.actorUserId));
}

ZelkThemeColors NotificationsSheetController::colorsFor(bool darkTheme,
                                                        const QColor& pageBackground) const {
    return sheetColors(darkTheme, pageBackground);
}

QString NotificationsSheetController::token() const {
    // With the session holder destroyed the token is empty, which open treats as signed out.
    return m_session ? m_session->state().authToken : QString();
}

} // namespace zelk
