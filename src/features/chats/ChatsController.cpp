/*
 * Joins the inbox rows, the new-contact panel, the notifications loader and the theme switch into
 * one state for the inbox screen. The tab and search text live in the row model; the setters here
 * pass them on and send the signals. Loading and error are read from the inbox on demand, while
 * the unread count is a copy that readNotifications() updates whenever the loader's state changes.
 */
#include "features/chats/ChatsController.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/StartupMarks.h"
#include "core/inbox/ContactRowText.h"
#include "models/AppNotificationsResult.h"
#include "theme/ThemeModeController.h"

namespace zelk {

ChatsController::ChatsController(QObject* parent)
    : ChatsController(AppContext::current(), parent) {}

ChatsController::ChatsController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_inbox(context.contactsProvider())
    , m_notifications(context.appNotificationsProvider())
    , m_themeMode(context.themeModeProvider())
    , m_rows(context.contactsProvider(), context.sessionProvider(), context.serverUrl())
    , m_newContact(context) {
    connect(&m_rows, &InboxListModel::countChanged, this, &ChatsController::emptyTextChanged);
    connect(&m_newContact, &NewContactController::keyboardDismissRequested, this,
            &ChatsController::keyboardDismissRequested);
    connect(&m_newContact, &NewContactController::chatRequested, this,
            &ChatsController::chatRequested);
    connect(m_inbox, &InboxController::stateChanged, this, &ChatsController::listStateChanged);
    connect(m_notifications, &AsyncLoaderBase::stateChanged, this,
            &ChatsController::readNotifications);
    // The bell's count is fetched again periodically while the inbox is shown.
    m_notifications->keepFreshWhile(this);
    // The loader is shared and may already hold a result, which stateChanged would not report
    // again.
    readNotifications();
    if (StartupMarks::instance().enabled()) {
        const auto markRows = [this] {
            if (m_rows.count() > 0)
                StartupMarks::instance().inboxRowsReady();
        };
        connect(&m_rows, &InboxListModel::countChanged, this, markRows);
        // Rows may be present before the connection is made, so the mark is also tried once right
        // away.
        markRows();
    }
}

void ChatsController::setSelectedTab(int tab) {
    // The range check comes before the cast to Tab below, so a number from QML outside the known
    // tabs is ignored.
    if (tab < InboxListModel::AllTab || tab > InboxListModel::GroupsTab || tab == selectedTab())
        return;
    m_rows.setTab(InboxListModel::Tab(tab));
    // Sent here as well as on countChanged: moving between two empty tabs can leave the count at 0
    // while the text still has to change.
    emit emptyTextChanged();
    emit selectedTabChanged();
}

void ChatsController::setSearchText(const QString& text) {
    if (searchText() == text)
        return;
    m_rows.setSearchText(text);
    emit emptyTextChanged();
    emit searchTextChanged();
}

bool ChatsController::loading() const {
    return m_inbox && m_inbox->isLoading();
}

QString ChatsController::errorText() const {
    return m_inbox && m_inbox->hasError() ? m_inbox->errorText() : QString();
}

QString ChatsController::emptyText() const {
    if (m_rows.count() > 0)
        return {};
    // The groups tab keeps this text even during a search that finds nothing.
    if (selectedTab() == InboxListModel::GroupsTab)
        return QStringLiteral("Групп пока нет");
    return searchText().trimmed().isEmpty() ? QStringLiteral("Контактов пока нет")
                                            : QStringLiteral("Ничего не найдено");
}

QString ChatsController::bellText() const {
    return notificationBadgeText(m_unreadNotifications);
}

void ChatsController::toggleSearch() {
    emit keyboardDismissRequested();
    m_searchOpen = !m_searchOpen;
    emit searchOpenChanged();
    // Closing the field also clears the text, otherwise the list would stay filtered by a search
    // no longer on show.
    if (!m_searchOpen)
        setSearchText({});
}

void ChatsController::handleAction(int action) {
    switch (action) {
    case NewContactAction:
        m_newContact.togglePanel();
        break;
    case CreateGroupAction:
        emit createGroupRequested();
        break;
    case ToggleThemeAction:
        if (m_themeMode)
            m_themeMode->toggle();
        break;
    default:
        break;
    }
}

QString ChatsController::chatLocationOf(const QString& roomId) const {
    return AppRouter::chatLocation(roomId);
}

void ChatsController::readNotifications() {
    // Nothing loaded yet counts as none; a refresh keeps the last value shown.
    const auto result = m_notifications->valueVariant().value<AppNotificationsResult>();
    // An error takes precedence over any value still held: if the count was 5 when the loader
    // reports an error, it drops to 0 and the bell is updated.
    const int count = m_notifications->hasError() ? 0 : result.unreadCount;
    if (count == m_unreadNotifications)
        return;
    m_unreadNotifications = count;
    emit unreadNotificationsChanged();
}

} // namespace zelk
