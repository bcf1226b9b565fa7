#include "features/chats/ChatsController.h"

#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/async/AsyncLoaderBase.h"
#include "features/chats/ContactRowText.h"
#include "features/chats/OpenContactErrorMessage.h"
#include "models/AppNotificationsResult.h"
#include "theme/ThemeModeController.h"

namespace zelk {

namespace {
constexpr int notificationRefreshMilliseconds = 45'000;
} // namespace

ChatsController::ChatsController(QObject* parent)
    : QObject(parent) {
    connect(&m_rows, &ChatsListModel::countChanged, this, &ChatsController::emptyTextChanged);
    m_notificationRefresh.setInterval(notificationRefreshMilliseconds);
    connect(&m_notificationRefresh, &QTimer::timeout, this, &ChatsController::refreshNotifications);
    m_notificationRefresh.start();
}

void ChatsController::setInbox(InboxController* inbox) {
    if (m_inbox == inbox)
        return;
    if (m_inbox)
        m_inbox->disconnect(this);
    m_inbox = inbox;
    if (m_inbox) {
        connect(m_inbox, &InboxController::stateChanged, this,
                [this](const InboxController::State& previous, const InboxController::State& next) {
                    showInbox(m_inbox->changedIndex());
                    handleContactsChanged(previous, next);
                });
    }
    showInbox();
    emit inboxChanged();
}

void ChatsController::setSession(SessionController* session) {
    if (m_session == session)
        return;
    if (m_session)
        m_session->disconnect(this);
    m_session = session;
    if (m_session) {
        connect(m_session, &SessionController::stateChanged, this,
                [this] { m_rows.setCurrentUserId(currentUserId()); });
    }
    m_rows.setCurrentUserId(currentUserId());
    emit sessionChanged();
}

void ChatsController::setNotifications(AsyncLoaderBase* notifications) {
    if (m_notifications == notifications)
        return;
    if (m_notifications)
        m_notifications->disconnect(this);
    m_notifications = notifications;
    if (m_notifications) {
        connect(m_notifications, &AsyncLoaderBase::stateChanged, this,
                &ChatsController::readNotifications);
    }
    readNotifications();
    emit notificationsChanged();
}

void ChatsController::setServerUrl(const QUrl& serverUrl) {
    if (m_serverUrl == serverUrl)
        return;
    m_serverUrl = serverUrl;
    m_rows.setServerUrl(serverUrl);
    emit serverUrlChanged();
}

void ChatsController::setSelectedTab(int tab) {
    if (tab < AllTab || tab > GroupsTab || tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    applyFilter();
    emit selectedTabChanged();
}

void ChatsController::setSearchText(const QString& text) {
    if (m_searchText == text)
        return;
    m_searchText = text;
    applyFilter();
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
    if (m_selectedTab == GroupsTab)
        return QStringLiteral("Групп пока нет");
    return m_searchText.trimmed().isEmpty() ? QStringLiteral("Контактов пока нет")
                                            : QStringLiteral("Ничего не найдено");
}

QString ChatsController::bellText() const {
    return notificationBadgeText(m_unreadNotifications);
}

void ChatsController::setNotificationRefreshInterval(int milliseconds) {
    if (m_notificationRefresh.interval() == milliseconds)
        return;
    m_notificationRefresh.setInterval(milliseconds);
    emit notificationRefreshIntervalChanged();
}

bool ChatsController::isHighlighted(const QString& roomId) const {
    return m_highlightTimers.contains(roomId);
}

void ChatsController::toggleSearch() {
    emit keyboardDismissRequested();
    m_searchOpen = !m_searchOpen;
    emit searchOpenChanged();
    if (!m_searchOpen)
        setSearchText({});
}

void ChatsController::openDirectChat() {
    const QString login = m_loginInput.trimmed();
    const QString token = m_session ? m_session->state().authToken : QString();
    if (login.isEmpty() || token.isEmpty() || m_openingDirectChat)
        return;
    if (!m_rooms)
        m_rooms = AppContext::current().roomsApiProvider();
    emit keyboardDismissRequested();
    setOpeningDirectChat(true);
    setDirectChatError({});
    startDetached(openDirectChatWith(login, token), QStringLiteral("opening a direct chat"));
}

QCoro::Task<> ChatsController::openDirectChatWith(QString login, QString token) {
    QPointer self = this;
    std::exception_ptr failure;
    QString roomId;
    try {
        auto request = m_rooms->createDirectRoom(QStringList{login}, token);
        const OpenedRoom room = co_await std::move(request);
        roomId = room.roomId;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setDirectChatError(openContactErrorMessage(failure));
    } else {
        if (m_inbox)
            startDetached(m_inbox->refresh(), QStringLiteral("refreshing the inbox"));
        m_newContactPanelOpen = false;
        emit newContactPanelOpenChanged();
        m_loginInput.clear();
        emit loginInputChanged();
        emit chatRequested(AppRouter::chatLocation(roomId));
    }
    setOpeningDirectChat(false);
}

void ChatsController::handleAction(int action) {
    switch (action) {
    case NewContactAction:
        m_newContactPanelOpen = !m_newContactPanelOpen;
        emit newContactPanelOpenChanged();
        setDirectChatError({});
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

QString ChatsController::currentUserId() const {
    return m_session ? m_session->state().userId : QString();
}

void ChatsController::showInbox(qsizetype changedIndex) {
    const QList<Contact> contacts = m_inbox ? m_inbox->contacts() : QList<Contact>{};
    if (changedIndex < 0 || !m_rows.updateContact(contacts, changedIndex))
        m_rows.setContacts(contacts);
    emit listStateChanged();
}

void ChatsController::handleContactsChanged(const InboxController::State& previous,
                                            const InboxController::State& next) {
    const QString userId = currentUserId();
    if (userId.isEmpty() || !next.hasData())
        return;
    const auto isNewsFromOthers = [&userId](const Contact* old, const Contact& contact) {
        const bool changed = !old || old->lastMessageAt != contact.lastMessageAt ||
                             old->lastMessagePreview != contact.lastMessagePreview ||
                             old->lastMessageSenderId != contact.lastMessageSenderId;
        return changed && !contact.lastMessageSenderId.isEmpty() &&
               contact.lastMessageSenderId != userId;
    };
    // One row replaced: only that row can bring news.
    const qsizetype changedIndex = m_inbox ? m_inbox->changedIndex() : -1;
    if (changedIndex >= 0 && previous.hasData() && previous.data().size() == next.data().size()) {
        const Contact& contact = next.data().at(changedIndex);
        if (isNewsFromOthers(&previous.data().at(changedIndex), contact))
            highlightRoom(contact.roomId);
        return;
    }
    QHash<QString, const Contact*> before;
    if (previous.hasData()) {
        for (const Contact& contact : previous.data())
            before.insert(contact.roomId, &contact);
    }
    for (const Contact& contact : next.data()) {
        if (isNewsFromOthers(before.value(contact.roomId), contact))
            highlightRoom(contact.roomId);
    }
}

void ChatsController::highlightRoom(const QString& roomId) {
    delete m_highlightTimers.take(roomId);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(m_highlightDuration);
    connect(timer, &QTimer::timeout, this, [this, roomId, timer] {
        m_highlightTimers.remove(roomId);
        timer->deleteLater();
        m_rows.setHighlighted(roomId, false);
    });
    m_highlightTimers.insert(roomId, timer);
    m_rows.setHighlighted(roomId, true);
    timer->start();
}

void ChatsController::readNotifications() {
    // While a refresh runs the bell keeps the last count it showed.
    if (!m_notifications || m_notifications->isLoading())
        return;
    const auto result = m_notifications->valueVariant().value<AppNotificationsResult>();
    const int count = m_notifications->hasError() ? 0 : result.unreadCount;
    if (count == m_unreadNotifications)
        return;
    m_unreadNotifications = count;
    emit unreadNotificationsChanged();
}

void ChatsController::refreshNotifications() {
    if (m_notifications && m_session && !m_session->state().authToken.isEmpty())
        m_notifications->reload();
}

void ChatsController::applyFilter() {
    m_rows.setFilter(ChatsTab(m_selectedTab), m_searchText);
    emit emptyTextChanged();
}

void ChatsController::setOpeningDirectChat(bool opening) {
    m_openingDirectChat = opening;
    emit openingDirectChatChanged();
}

void ChatsController::setDirectChatError(const QString& text) {
    if (m_directChatError == text)
        return;
    m_directChatError = text;
    emit directChatErrorChanged();
}

} // namespace zelk
