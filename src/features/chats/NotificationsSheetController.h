#pragma once

#include "core/PendingOperation.h"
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

class AppContext;
class AppNotificationsApi;
class AsyncLoaderBase;
class SessionController;

// The notifications sheet of the inbox: waits for the shared notifications loader, then
// shows its list; opening a card marks it read, makes the bell count fetch again and opens
// the profile of the user behind it. Lives as long as the inbox screen and takes the shared
// holders from the composition root.
class ZELKCORE_EXPORT NotificationsSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::NotificationListModel* items READ items CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    // Busy while waiting for the list; a failure becomes a transient notice.
    Q_PROPERTY(zelk::PendingOperation* loading READ loading CONSTANT)

public:
    // Over the holders of the current composition root.
    explicit NotificationsSheetController(QObject* parent = nullptr);
    explicit NotificationsSheetController(AppContext& context, QObject* parent = nullptr);

    NotificationListModel* items() { return &m_items; }
    QString subtitle() const;
    PendingOperation* loading() const { return m_loading; }

    // Waits for the loader's result (fetching again after a failure), then asks for the
    // sheet, or for a notice when it cannot be had. Does nothing while signed out.
    Q_INVOKABLE void open();
    // The user opened the card of `row` (the sheet has closed).
    Q_INVOKABLE void openNotification(int row);
    // The colours of the sheet over a screen of this theme.
    Q_INVOKABLE zelk::ZelkThemeColors colorsFor(bool darkTheme, const QColor& pageBackground) const;

signals:
    void subtitleChanged();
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

    AsyncLoaderBase& m_notifications;
    QPointer<SessionController> m_session;
    AppNotificationsApi& m_api;
    const QUrl m_serverUrl;
    NotificationListModel m_items;
    PendingOperation* const m_loading;
    int m_unreadCount = 0;
};

} // namespace zelk
