/*
 * Drives one open conversation: it fetches pages of messages, puts them in the list model, joins
 * live updates, marks the room read and keeps the inbox informed. The full load, older pages, the
 * refresh and topic creation are coroutines, each run by its own PendingOperation, whose failure
 * text ends up in the one error line. The user can switch topic while a request is out, so each
 * page fetch remembers the active topic and compares it again before touching the list.
 */
#include "features/chat/ChatRoomController.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/InboxPreview.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/RealtimeErrorRules.h"
#include "features/chat/RoomLiveUpdates.h"
#include "features/chat/RoomRecordingLinks.h"
#include "platform/AppLifecycle.h"

namespace zelk {

using namespace Qt::StringLiterals;

// Members are built in the order the header declares them, not the order written here, so
// m_apiClient, m_composer and m_inbox must stay declared above m_connection, m_drafts and m_room,
// which take them.
ChatRoomController::ChatRoomController(QObject* parent)
    : QObject(parent)
    , m_apiClient(AppContext::current().apiClientProvider())
    , m_session(AppContext::current().sessionProvider())
    , m_inbox(AppContext::current().contactsProvider())
    , m_connection(m_apiClient)
    , m_drafts(m_composer, AppContext::current().draftFiles())
    , m_room(m_inbox)
    , m_loading(newOperation())
    , m_loadingOlder(newOperation())
    , m_refreshing(newOperation())
    , m_creatingTopic(newOperation())
    , m_recorder(AppContext::current().audioRecorders().createAudioRecorder(),
                 AppContext::current().camera(), roomRecordingLinks(*this)) {
    connect(m_loadingOlder, &PendingOperation::busyChanged, this,
            &ChatRoomController::isLoadingOlderChanged);
    connect(&m_connection, &RoomConnection::notice, this, &ChatRoomController::showRealtimeNotice);
    if (AppLifecycle* lifecycle = AppContext::current().appLifecycle())
        connect(lifecycle, &AppLifecycle::foregroundChanged, this,
                &ChatRoomController::refreshOnReturnToForeground);
}

// Defined here because the unique_ptr member needs the full RoomLiveUpdates type to delete it, and
// the header only declares that class.
ChatRoomController::~ChatRoomController() = default;

PendingOperation* ChatRoomController::newOperation() {
    auto* operation = new PendingOperation(this);
    connect(operation, &PendingOperation::errorTextChanged, this, [this, operation] {
        if (!operation->errorText().isEmpty())
            setErrorText(operation->errorText());
    });
    return operation;
}

void ChatRoomController::setRoomId(const QString& roomId) {
    if (m_roomId == roomId)
        return;
    // Read before m_roomId is overwritten: only a move from no room to a room opens the drafts and
    // loads; a later id is just passed on to the parts.
    const bool starting = m_roomId.isEmpty();
    m_roomId = roomId;
    m_connection.setRoomId(roomId);
    m_room.setRoomId(roomId);
    emit roomIdChanged();
    if (starting && !roomId.isEmpty()) {
        // A user id names someone only on its own service.
        if (const QString userId = session().userId; !userId.isEmpty())
            m_drafts.open((m_apiClient ? m_apiClient->baseUrl().toString() : QString()) + u' ' +
                              userId,
                          roomId);
        m_liveUpdates = std::make_unique<RoomLiveUpdates>(*this);
        loadMessages();
    }
}

bool ChatRoomController::isLoadingOlder() const {
    return m_loadingOlder->busy();
}

void ChatRoomController::setNearBottom(bool nearBottom) {
    if (m_isNearBottom == nearBottom)
        return;
    m_isNearBottom = nearBottom;
    emit isNearBottomChanged();
}

Session ChatRoomController::session() const {
    return m_session ? m_session->state() : Session();
}

InboxController* ChatRoomController::inbox() const {
    return m_inbox;
}

MessagesApi ChatRoomController::api() const {
    return MessagesApi(m_apiClient);
}

void ChatRoomController::setLoading(bool loading) {
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void ChatRoomController::setHasMore(bool hasMore) {
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    emit hasMoreChanged();
}

void ChatRoomController::setErrorText(const QString& text) {
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

// An empty text withdraws the realtime line, but only if that is what is showing; the failure text
// of a load, say, stays.
void ChatRoomController::showRealtimeNotice(const QString& text) {
    if (!text.isEmpty())
        setErrorText(text);
    else if (isRealtimeUiError(m_errorText))
        setErrorText({});
}

// Loading and paging

void ChatRoomController::loadMessages() {
    const Session current = session();
    if (current.authToken.isEmpty() || m_roomId.isEmpty())
        return;
    const bool started =
        m_loading->run([this, current] { return loadAll(current); },
                       [this](std::exception_ptr failure) {
                           // loadAll clears the flag only once a page is in the list, so a failure
                           // before that has to clear it here or the screen would stay in its
                           // loading state.
                           setLoading(false);
                           return failureLine(u"Не удалось загрузить сообщения: "_s, failure);
                       });
    if (!started)
        return;
    setLoading(true);
    setErrorText({});
}

// The session comes by value because the coroutine outlives the call that started it: a reference
// could dangle after the first co_await. The same goes for the parameters of the other coroutines
// here.
QCoro::Task<> ChatRoomController::loadAll(Session session) {
    const MessagesApi messagesApi = api();
    auto topics = m_loading->guard(m_room.loadGroupTopicsIfNeeded(messagesApi, session));
    co_await std::move(topics);
    // A topic chosen at any await below (a page on its way, the join, the read mark) is
    // loaded in its place before the load ends; a page of the topic left is never shown.
    bool joined = false;
    QString topicId;
    do {
        topicId = m_room.activeTopicId();
        auto fetch = m_loading->guard(messagesApi.fetchMessages(
            m_roomId, session.authToken,
            {.limit = pageSize, .topicId = m_room.topicIdForRequests().value_or(QString())}));
        const QList<ChatMessage> page = co_await std::move(fetch);
        // In a do-while, continue jumps to the condition. If topic A was asked for and B was
        // chosen meanwhile, A's page is dropped, the condition finds A and B different, and the
        // next pass fetches B.
        if (topicId != m_room.activeTopicId())
            continue;
        m_messages.setMessages(page);
        // A full page suggests there is more. With 15 messages in total the first page is full, so
        // scrolling up makes one more fetch, which brings 0 messages and turns hasMore false. With
        // 14 it is false at once.
        setHasMore(page.size() == pageSize);
        // The page shows from its newest message at once: a scroll the user starts while the
        // conversation joins its live updates and marks what it read is theirs to keep.
        emit scrollToBottomRequested(true, true);
        setLoading(false);
        if (!joined) {
            auto joining = m_loading->guard(m_connection.connectRealtime(session, true));
            co_await std::move(joining);
            joined = true;
        }
        auto reading = m_loading->guard(ackVisibleMessages(page, session));
        co_await std::move(reading);
    } while (topicId != m_room.activeTopicId());
}

void ChatRoomController::loadOlderMessages() {
    const Session current = session();
    if (m_isLoading || m_loadingOlder->busy() || !m_hasMore || m_messages.count() == 0 ||
        current.authToken.isEmpty())
        return;
    // messages() is oldest first, so this is the send time the next page must precede;
    // constFirst() needs a non-empty list, which the count test above ensures.
    const QString before = m_messages.messages().constFirst().sentAt;
    setErrorText({});
    m_loadingOlder->run([this, current, before] { return loadOlder(current, before); },
                        [](std::exception_ptr failure) {
                            return failureLine(u"Не удалось загрузить историю: "_s, failure);
                        });
}

QCoro::Task<> ChatRoomController::loadOlder(Session session, QString before) {
    const MessagesApi messagesApi = api();
    const QString topicId = m_room.activeTopicId();
    auto fetch = m_loadingOlder->guard(
        messagesApi.fetchMessages(m_roomId, session.authToken,
                                  {.before = before,
                                   .limit = pageSize,
                                   .topicId = m_room.topicIdForRequests().value_or(QString())}));
    const QList<ChatMessage> page = co_await std::move(fetch);
    if (topicId != m_room.activeTopicId())
        co_return; // another topic is shown now
    m_messages.mergeOlderPage(page);
    // Judged by what the server sent, not by what was added: if 2 of 15 messages were already
    // loaded, 13 are added and hasMore stays true.
    setHasMore(page.size() == pageSize);
}

void ChatRoomController::refreshMessagesAndRealtime() {
    const Session current = session();
    if (current.authToken.isEmpty() || m_roomId.isEmpty())
        return;
    m_refreshing->run([this, current] { return refreshAll(current); },
                      [this](std::exception_ptr) {
                          // The refresh may have broken off at any of its steps, so the connected
                          // flag is set again from what the client itself reports.
                          m_connection.setRealtimeConnected(
                              m_connection.realtimeClient().isConnectionOpen());
                          return QString(); // a failed refresh shows nothing
                      });
}

void ChatRoomController::refreshOnReturnToForeground(bool foreground) {
    if (foreground && !m_isLoading)
        refreshMessagesAndRealtime();
}

QCoro::Task<> ChatRoomController::refreshAll(Session session) {
    const MessagesApi messagesApi = api();
    const QString topicId = m_room.activeTopicId();
    auto fetch = m_refreshing->guard(messagesApi.fetchMessages(
        m_roomId, session.authToken,
        {.limit = pageSize, .topicId = m_room.topicIdForRequests().value_or(QString())}));
    const QList<ChatMessage> page = co_await std::move(fetch);
    if (topicId != m_room.activeTopicId())
        co_return; // another topic is shown now
    // This replaces the whole list, so older pages loaded earlier drop out; hasMore is then judged
    // afresh and paging continues from this page's oldest message.
    m_messages.setMessages(page);
    setHasMore(page.size() == pageSize);
    setErrorText({});
    auto joining = m_refreshing->guard(m_connection.connectRealtime(session, false));
    co_await std::move(joining);
    auto reading = m_refreshing->guard(ackVisibleMessages(page, session));
    co_await std::move(reading);
}

// Read marks and the inbox

QCoro::Task<> ChatRoomController::ackVisibleMessages(QList<ChatMessage> page, Session session) {
    // Only a message from someone else that is not deleted is worth a read mark; a page of own or
    // deleted messages, or an empty one, sends no request.
    const bool fromOthers = std::any_of(page.cbegin(), page.cend(), [&](const ChatMessage& m) {
        return m.senderId != session.userId && !m.isDeleted();
    });
    if (!fromOthers)
        co_return;
    auto marking = markRoomRead(session);
    co_await std::move(marking);
}

QCoro::Task<> ChatRoomController::markRoomRead(Session session) {
    if (session.authToken.isEmpty())
        co_return;
    // When run detached, this may resume after the controller is gone. m_roomId and the api are
    // therefore read before the wait, and self tells afterwards whether members may still be
    // touched.
    QPointer self = this;
    const MessagesApi messagesApi = api();
    try {
        auto marking = messagesApi.markRoomRead(m_roomId, session.authToken);
        co_await std::move(marking);
    } catch (...) {
        // The exception ends here, so a failed mark does not fail the load or refresh that awaits
        // it either.
        co_return; // a failed read mark shows nothing
    }
    if (self)
        refreshInbox();
}

void ChatRoomController::markRoomReadInBackground() {
    startDetached(markRoomRead(session()), u"marking a room read"_s);
}

void ChatRoomController::publishRoomActivity(const ChatMessage& message) {
    if (m_inbox)
        m_inbox->applyMessage(message, buildListPreview(message));
}

void ChatRoomController::publishRoomActivityStatus(const QString& status, const QString& messageId,
                                                   const QString& roomId) {
    if (m_inbox)
        m_inbox->applyDeliveryStatus(status, messageId, roomId);
}

void ChatRoomController::refreshInbox() {
    if (m_inbox)
        startDetached(m_inbox->refresh(), u"refreshing the inbox"_s);
}

// Group topics

void ChatRoomController::selectTopic(const QString& topicId) {
    const QString id = topicId.isEmpty() ? u"general"_s : topicId;
    if (id == m_room.activeTopicId())
        return;
    showTopic(id);
}

void ChatRoomController::showTopic(const QString& topicId) {
    // The new id must be set before the load starts, and it is also what pages still on their way
    // are compared with. The old topic's messages go at once; hasMore is true only until the first
    // page settles it.
    m_room.setActiveTopicId(topicId);
    m_messages.setMessages({});
    setHasMore(true);
    if (m_loading->busy())
        setLoading(true); // the load under way fetches the new topic instead
    else
        loadMessages();
}

void ChatRoomController::createTopic(const QString& title) {
    const QString trimmed = title.trimmed();
    const Session current = session();
    if (trimmed.isEmpty() || current.authToken.isEmpty() || m_roomId.isEmpty())
        return;
    m_creatingTopic->run([this, trimmed, current] { return addTopic(trimmed, current); },
                         [](std::exception_ptr failure) {
                             return failureLine(u"Не удалось создать тему: "_s, failure);
                         });
}

QCoro::Task<> ChatRoomController::addTopic(QString title, Session session) {
    const MessagesApi messagesApi = api();
    auto creating =
        m_creatingTopic->guard(messagesApi.createGroupTopic(m_roomId, title, session.authToken));
    const GroupTopic topic = co_await std::move(creating);
    // Added before it is shown, so the active topic is one the room already has. The load that
    // follows belongs to m_loading and does not hold up this operation.
    m_room.appendTopic(topic);
    showTopic(topic.topicId);
}

} // namespace zelk
