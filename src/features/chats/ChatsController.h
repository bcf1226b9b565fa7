#pragma once

#include "core/SessionController.h"
#include "core/async/AsyncLoaderBase.h"
#include "core/inbox/InboxController.h"
#include "features/chats/ChatsListModel.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class RoomsApi;

// The inbox screen's state: tab, search, the new-contact panel, the rows to show, the
// rows highlighted after someone else wrote, and the bell's count, refreshed periodically.
// Created by ChatsScreen with the shared holders bound in.
class ZELKCORE_EXPORT ChatsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::InboxController* inbox READ inbox WRITE setInbox NOTIFY inboxChanged)
    Q_PROPERTY(zelk::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(zelk::AsyncLoaderBase* notifications READ notifications WRITE setNotifications NOTIFY
                   notificationsChanged)
    Q_PROPERTY(zelk::ThemeModeController* themeMode MEMBER m_themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QUrl serverUrl READ serverUrl WRITE setServerUrl NOTIFY serverUrlChanged)
    Q_PROPERTY(zelk::ChatsListModel* rows READ rows CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchOpenChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool newContactPanelOpen READ newContactPanelOpen NOTIFY newContactPanelOpenChanged)
    Q_PROPERTY(bool openingDirectChat READ openingDirectChat NOTIFY openingDirectChatChanged)
    Q_PROPERTY(QString loginInput MEMBER m_loginInput NOTIFY loginInputChanged)
    Q_PROPERTY(QString directChatError READ directChatError NOTIFY directChatErrorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listStateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    Q_PROPERTY(int unreadNotifications READ unreadNotifications NOTIFY unreadNotificationsChanged)
    Q_PROPERTY(QString bellText READ bellText NOTIFY unreadNotificationsChanged)
    Q_PROPERTY(int highlightDuration MEMBER m_highlightDuration NOTIFY highlightDurationChanged)
    Q_PROPERTY(int notificationRefreshInterval READ notificationRefreshInterval WRITE
                   setNotificationRefreshInterval NOTIFY notificationRefreshIntervalChanged)

public:
    enum Tab { AllTab, ContactsTab, GroupsTab };
    Q_ENUM(Tab)
    enum Action { NewContactAction, CreateGroupAction, ToggleThemeAction };
    Q_ENUM(Action)

    explicit ChatsController(QObject* parent = nullptr);

    InboxController* inbox() const { return m_inbox; }
    void setInbox(InboxController* inbox);
    SessionController* session() const { return m_session; }
    void setSession(SessionController* session);
    AsyncLoaderBase* notifications() const { return m_notifications; }
    void setNotifications(AsyncLoaderBase* notifications);
    QUrl serverUrl() const { return m_serverUrl; }
    void setServerUrl(const QUrl& serverUrl);
    ChatsListModel* rows() { return &m_rows; }
    // The rooms facade for opening direct chats; the composition root's one when not set.
    void setRoomsApi(const RoomsApi* rooms) { m_rooms = rooms; }

    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    bool searchOpen() const { return m_searchOpen; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool newContactPanelOpen() const { return m_newContactPanelOpen; }
    bool openingDirectChat() const { return m_openingDirectChat; }
    QString directChatError() const { return m_directChatError; }
    bool loading() const;
    QString errorText() const;
    QString emptyText() const;
    int unreadNotifications() const { return m_unreadNotifications; }
    QString bellText() const;
    int notificationRefreshInterval() const { return m_notificationRefresh.interval(); }
    void setNotificationRefreshInterval(int milliseconds);

    // Whether `roomId` is drawn highlighted now.
    Q_INVOKABLE bool isHighlighted(const QString& roomId) const;

    Q_INVOKABLE void toggleSearch();
    // Opens (creating when needed) the direct chat with the user whose login is typed in the
    // new-contact panel; on success asks for the chat to be shown, else sets the error text.
    Q_INVOKABLE void openDirectChat();
    Q_INVOKABLE void handleAction(int action);
    // The chat location a tap on the row of `roomId` opens.
    Q_INVOKABLE QString chatLocationOf(const QString& roomId) const;

signals:
    void inboxChanged();
    void sessionChanged();
    void notificationsChanged();
    void themeModeChanged();
    void serverUrlChanged();
    void selectedTabChanged();
    void searchOpenChanged();
    void searchTextChanged();
    void newContactPanelOpenChanged();
    void openingDirectChatChanged();
    void loginInputChanged();
    void directChatErrorChanged();
    void listStateChanged();
    void emptyTextChanged();
    void unreadNotificationsChanged();
    void highlightDurationChanged();
    void notificationRefreshIntervalChanged();
    // The user chose to create a group; the screen opens its sheet.
    void createGroupRequested();
    // The screen pushes `location`, a chat the user opened.
    void chatRequested(const QString& location);
    // Asks the screen to drop keyboard focus.
    void keyboardDismissRequested();

private:
    QString currentUserId() const;
    // `changedIndex`: the only row of the inbox that changed, or -1.
    void showInbox(qsizetype changedIndex = -1);
    void handleContactsChanged(const InboxController::State& previous,
                               const InboxController::State& next);
    void highlightRoom(const QString& roomId);
    void readNotifications();
    void refreshNotifications();
    void applyFilter();
    void setDirectChatError(const QString& text);
    void setOpeningDirectChat(bool opening);
    QCoro::Task<> openDirectChatWith(QString login, QString token);

    QPointer<InboxController> m_inbox;
    const RoomsApi* m_rooms = nullptr;
    QPointer<SessionController> m_session;
    QPointer<AsyncLoaderBase> m_notifications;
    QPointer<ThemeModeController> m_themeMode;
    QUrl m_serverUrl;
    ChatsListModel m_rows;
    int m_selectedTab = AllTab;
    bool m_searchOpen = false;
    QString m_searchText;
    bool m_newContactPanelOpen = false;
    bool m_openingDirectChat = false;
    QString m_loginInput;
    QString m_directChatError;
    QString m_emptyText;
    int m_unreadNotifications = 0;
    int m_highlightDuration = 5000;
    QHash<QString, QTimer*> m_highlightTimers;
    QTimer m_notificationRefresh;
};

} // namespace zelk
