#pragma once

#include "core/inbox/InboxListModel.h"
#include "features/chats/NewContactController.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class AppContext;
class AsyncLoaderBase;
class InboxController;
class ThemeModeController;

// The inbox screen's state, a coordinator over its concerns: the rows (`rows`, filtered by
// the selected tab and the search, with their highlights), the new-contact panel
// (`newContact`), the search field, the list's state and the bell's count. Created by
// ChatsScreen; takes the shared holders from the composition root, and keeps the bell's
// count fresh while it exists. Where the screen state's parts live: `_filterContacts`,
// `_handleContactsChanged`, `_highlightRoom` and the highlight timers in `rows`; the login
// input, the opening flag, the direct-chat error and `_openDirectChat` in `newContact`; the
// notification refresh timer with the notifications loader; `_toggleSearch`, `_handleAction`
// and the tab here.
class ZELKCORE_EXPORT ChatsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::InboxListModel* rows READ rows CONSTANT)
    Q_PROPERTY(zelk::NewContactController* newContact READ newContact CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchOpenChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listStateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    Q_PROPERTY(int unreadNotifications READ unreadNotifications NOTIFY unreadNotificationsChanged)
    Q_PROPERTY(QString bellText READ bellText NOTIFY unreadNotificationsChanged)

public:
    enum Action { NewContactAction, CreateGroupAction, ToggleThemeAction };
    Q_ENUM(Action)

    // Over the holders of the current composition root.
    explicit ChatsController(QObject* parent = nullptr);
    explicit ChatsController(AppContext& context, QObject* parent = nullptr);

    InboxListModel* rows() { return &m_rows; }
    NewContactController* newContact() { return &m_newContact; }
    int selectedTab() const { return m_rows.tab(); }
    void setSelectedTab(int tab);
    bool searchOpen() const { return m_searchOpen; }
    QString searchText() const { return m_rows.searchText(); }
    void setSearchText(const QString& text);
    bool loading() const;
    QString errorText() const;
    QString emptyText() const;
    int unreadNotifications() const { return m_unreadNotifications; }
    QString bellText() const;

    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void handleAction(int action);
    // The chat location a tap on the row of `roomId` opens.
    Q_INVOKABLE QString chatLocationOf(const QString& roomId) const;

signals:
    void selectedTabChanged();
    void searchOpenChanged();
    void searchTextChanged();
    void listStateChanged();
    void emptyTextChanged();
    void unreadNotificationsChanged();
    // The user chose to create a group; the screen opens its sheet.
    void createGroupRequested();
    // The screen pushes `location`, a chat the user opened.
    void chatRequested(const QString& location);
    // Asks the screen to drop keyboard focus.
    void keyboardDismissRequested();

private:
    void readNotifications();

    QPointer<InboxController> m_inbox;
    QPointer<AsyncLoaderBase> m_notifications;
    QPointer<ThemeModeController> m_themeMode;
    InboxListModel m_rows;
    NewContactController m_newContact;
    bool m_searchOpen = false;
    int m_unreadNotifications = 0;
};

} // namespace zelk
