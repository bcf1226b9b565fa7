#include "features/chats/NotificationsSheetController.h"

#include "api/AppNotificationsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/StartDetached.h"
#include "features/chats/NotificationSheetText.h"
#include "features/chats/SheetPalette.h"
#include "models/AppNotificationsResult.h"

#include <QCoroSignal>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

NotificationsSheetController::NotificationsSheetController(QObject* parent)
    : QObject(parent) {}

QString NotificationsSheetController::subtitle() const {
    return notificationsSubtitle(m_unreadCount);
}

void NotificationsSheetController::open() {
    if (m_waiting || !m_notifications || token().isEmpty())
        return;
    setWaiting(true);
    startDetached(loadAndShow(), u"loading notifications"_s);
}

QCoro::Task<> NotificationsSheetController::loadAndShow() {
    QPointer self = this;
    QPointer loader = m_notifications;
    // A failed earlier load is no result: fetch again rather than show the old failure.
    if (loader->hasError())
        loader->reload();
    while (loader && loader->isLoading()) {
        co_await qCoro(loader.get(), &AsyncLoaderBase::stateChanged);
        if (!self)
            co_return;
    }
    setWaiting(false);
    if (!loader)
        co_return;
    if (loader->hasError()) {
        emit noticeRequested(u"Не удалось загрузить уведомления: "_s + loader->errorText());
        co_return;
    }
    const auto result = loader->valueVariant().value<AppNotificationsResult>();
    m_items.setNotifications(result.notifications, m_serverUrl);
    m_unreadCount = result.unreadCount;
    emit subtitleChanged();
    emit sheetRequested();
}

void NotificationsSheetController::openNotification(int row) {
    if (row < 0 || row >= m_items.rowCount())
        return;
    if (!m_api)
        m_api = AppContext::current().appNotificationsApiProvider();
    startDetached(markReadAndOpen(m_items.notificationAt(row), token()),
                  u"opening a notification"_s);
}

QCoro::Task<> NotificationsSheetController::markReadAndOpen(AppNotification notification,
                                                            QString token) {
    QPointer self = this;
    QPointer loader = m_notifications;
    try {
        co_await m_api->markRead(notification.id, token);
    } catch (...) {
        // Best effort: the profile opens even when the mark is not stored.
    }
    if (loader)
        loader->reload();
    if (self)
        emit profileRequested(AppRouter::profileLocation(notification.actorUserId));
}

ZelkThemeColors NotificationsSheetController::colorsFor(bool darkTheme,
                                                        const QColor& pageBackground) const {
    return sheetColors(darkTheme, pageBackground);
}

QString NotificationsSheetController::token() const {
    return m_session ? m_session->state().authToken : QString();
}

void NotificationsSheetController::setWaiting(bool waiting) {
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged();
}

} // namespace zelk
