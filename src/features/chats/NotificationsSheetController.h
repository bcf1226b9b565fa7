#pragma once

#include "core/SessionController.h"
#include "core/async/AsyncLoaderBase.h"
#include "features/chats/NotificationListModel.h"
#include "theme/ZelkThemeColors.h"
#include "zelkcore.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class AppNotificationsApi;

// The notifications sheet of the inbox: waits for the shared notifications loader, then
// shows its list; opening a card marks it read, makes the bell count fetch again and opens
// the profile of the user behind it. Lives as long as the inbox screen.
class ZELKCORE_EXPORT NotificationsSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        zelk::AsyncLoaderBase* notifications MEMBER m_notifications NOTIFY notificationsChanged)
    Q_PROPERTY(zelk::SessionController* session MEMBER m_session NOTIFY sessionChanged)
    Q_PROPERTY(QUrl serverUrl MEMBER m_serverUrl NOTIFY serverUrlChanged)
    Q_PROPERTY(zelk::NotificationListModel* items READ items CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)

public:
    explicit NotificationsSheetController(QObject* parent = nullptr);

    NotificationListModel* items() { return &m_items; }
    QString subtitle() const;
    bool waiting() const { return m_waiting; }
    // The facade for marking read; the composition root's one when not set.
    void setNotificationsApi(AppNotificationsApi* api) { m_api = api; }

    // Waits for the loader's result (fetching again after a failure), then asks for the
    // sheet, or for a notice when it cannot be had. Does nothing while signed out.
    Q_INVOKABLE void open();
    // The user opened the card of `row` (the sheet has closed).
    Q_INVOKABLE void openNotification(int row);
    // The colours of the sheet over a screen of this theme.
    Q_INVOKABLE zelk::ZelkThemeColors colorsFor(bool darkTheme, const QColor& pageBackground) const;

signals:
    void notificationsChanged();
    void sessionChanged();
    void serverUrlChanged();
    void subtitleChanged();
    void waitingChanged();
    // The list is ready: the screen opens the sheet.
    void sheetRequested();
    // The list could not be loaded: the screen shows `text` as a transient notice.
    void noticeRequested(const QString& text);
    // The screen pushes `location`, the profile of a notification's author.
    void profileRequested(const QString& location);

private:
    QString token() const;
    QCoro::Task<> loadAndShow();
    QCoro::Task<> markReadAndOpen(AppNotification notification, QString token);
    void setWaiting(bool waiting);

    QPointer<AsyncLoaderBase> m_notifications;
    QPointer<SessionController> m_session;
    AppNotificationsApi* m_api = nullptr;
    QUrl m_serverUrl;
    NotificationListModel m_items;
    int m_unreadCount = 0;
    bool m_waiting = false;
};

} // namespace zelk
