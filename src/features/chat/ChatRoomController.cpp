#include "features/chat/ChatRoomController.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/InboxPreview.h"
#include "features/chat/BotRules.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/OutgoingMessages.h"
#include "features/chat/RealtimeErrorRules.h"
#include "features/chat/RoomLiveUpdates.h"

#include <QDateTime>
#include <QJsonObject>

namespace zelk {

using namespace Qt::StringLiterals;

ChatRoomController::ChatRoomController(QObject* parent)
    : QObject(parent)
    , m_apiClient(AppContext::current().apiClientProvider())
    , m_session(AppContext::current().sessionProvider())
    , m_inbox(AppContext::current().contactsProvider())
    , m_connection(m_apiClient)
    , m_room(m_inbox)
    , m_loading(newOperation())
    , m_loadingOlder(newOperation())
    , m_refreshing(newOperation())
    , m_sending(newOperation())
    , m_deleting(newOperation())
    , m_reacting(newOperation())
    , m_pickingTarget(newOperation()) {
    connect(m_loadingOlder, &PendingOperation::busyChanged, this,
            &ChatRoomController::isLoadingOlderChanged);
    connect(m_sending, &PendingOperation::busyChanged, this,
            [this] { m_composer.setSending(m_sending->busy()); });
    connect(&m_connection, &RoomConnection::notice, this, &ChatRoomController::showRealtimeNotice);
}

ChatRoomController::~ChatRoomController() = default;

PendingOperation* ChatRoomController::newOperation() {
    auto* operation = new PendingOperation(this);
    // Every operation's failure becomes the one line under the list; starting an operation
    // clears its own line only, so an earlier notice of another one stays.
    connect(operation, &PendingOperation::errorTextChanged, this, [this, operation] {
        if (!operation->errorText().isEmpty())
            setErrorText(operation->errorText());
    });
    return operation;
}

void ChatRoomController::setRoomId(const QString& roomId) {
    if (m_roomId == roomId)
        return;
    const bool starting = m_roomId.isEmpty();
    m_roomId = roomId;
    m_connection.setRoomId(roomId);
    m_room.setRoomId(roomId);
    emit roomIdChanged();
    if (starting && !roomId.isEmpty()) {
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
                           setLoading(false);
                           return failureLine(u"Не удалось загрузить сообщения: "_s, failure);
                       });
    if (!started)
        return;
    setLoading(true);
    setErrorText({});
}

QCoro::Task<> ChatRoomController::loadAll(Session session) {
    const MessagesApi messagesApi = api();
    auto topics = m_loading->guard(m_room.loadGroupTopicsIfNeeded(messagesApi, session));
    co_await std::move(topics);
    auto fetch = m_loading->guard(messagesApi.fetchMessages(
        m_roomId, session.authToken,
        {.limit = pageSize, .topicId = m_room.topicIdForRequests().value_or(QString())}));
    const QList<ChatMessage> page = co_await std::move(fetch);
    m_messages.setMessages(page);
    setHasMore(page.size() == pageSize);
    setLoading(false);
    auto joining = m_loading->guard(m_connection.connectRealtime(session, true));
    co_await std::move(joining);
    auto reading = m_loading->guard(ackVisibleMessages(page, session));
    co_await std::move(reading);
    emit scrollToBottomRequested(true, true);
}

void ChatRoomController::loadOlderMessages() {
    const Session current = session();
    if (m_isLoading || m_loadingOlder->busy() || !m_hasMore || m_messages.count() == 0 ||
        current.authToken.isEmpty())
        return;
    const QString before = m_messages.messages().constFirst().sentAt;
    setErrorText({});
    m_loadingOlder->run([this, current, before] { return loadOlder(current, before); },
                        [](std::exception_ptr failure) {
                            return failureLine(u"Не удалось загрузить историю: "_s, failure);
                        });
}

QCoro::Task<> ChatRoomController::loadOlder(Session session, QString before) {
    const MessagesApi messagesApi = api();
    auto fetch = m_loadingOlder->guard(
        messagesApi.fetchMessages(m_roomId, session.authToken,
                                  {.before = before,
                                   .limit = pageSize,
                                   .topicId = m_room.topicIdForRequests().value_or(QString())}));
    const QList<ChatMessage> page = co_await std::move(fetch);
    m_messages.mergeOlderPage(page);
    setHasMore(page.size() == pageSize);
}

void ChatRoomController::refreshMessagesAndRealtime() {
    const Session current = session();
    if (current.authToken.isEmpty() || m_roomId.isEmpty())
        return;
    m_refreshing->run([this, current] { return refreshAll(current); },
                      [this](std::exception_ptr) {
                          m_connection.setRealtimeConnected(
                              m_connection.realtimeClient().isConnectionOpen());
                          return QString(); // a failed refresh shows nothing
                      });
}

QCoro::Task<> ChatRoomController::refreshAll(Session session) {
    const MessagesApi messagesApi = api();
    auto fetch = m_refreshing->guard(messagesApi.fetchMessages(
        m_roomId, session.authToken,
        {.limit = pageSize, .topicId = m_room.topicIdForRequests().value_or(QString())}));
    const QList<ChatMessage> page = co_await std::move(fetch);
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
    QPointer self = this;
    const MessagesApi messagesApi = api();
    try {
        auto marking = messagesApi.markRoomRead(m_roomId, session.authToken);
        co_await std::move(marking);
    } catch (...) {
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

// Sending

void ChatRoomController::sendMessage() {
    const QString text = m_composer.text().trimmed();
    const Session current = session();
    if (m_composer.isEditing()) {
        saveEditedMessage(text, current);
        return;
    }
    // While a send runs the composer sends nothing (its text stays for the next try).
    if (text.isEmpty() || current.authToken.isEmpty() || m_sending->busy())
        return;
    const bool botRoom = m_room.isCurrentBotRoom();
    const ChatMessage message = buildTextMessage(
        current, {m_roomId, botRoom, m_room.topicIdForOutgoing()}, text, m_composer.replyingTo());
    setErrorText({});
    m_composer.setText({});
    m_messages.upsertMessage(message);
    m_room.setBotReplyPending(botRoom);
    publishRoomActivity(message);
    emit scrollToBottomRequested(true, false);
    m_sending->run([this, message, current] { return deliverMessage(message, current); },
                   [this, id = message.messageId](std::exception_ptr failure) {
                       m_room.setBotReplyPending(false);
                       markSendFailed(id);
                       return sendFailureLine(failure);
                   });
}

QCoro::Task<> ChatRoomController::deliverMessage(ChatMessage message, Session session) {
    auto handing = m_sending->guard(sendMessageReliably(message, session));
    const bool viaSocket = co_await std::move(handing);
    if (!viaSocket) {
        // Posted over HTTP: settled now, as the service will send no acknowledgement.
        m_messages.updateMessage(message.messageId, [this](const ChatMessage& shown) {
            return shown.copyWith(
                {.deliveryStatus = m_room.deliveryStatusForOutgoing(), .isPending = false});
        });
        if (const ChatMessage* settled = m_messages.find(message.messageId))
            publishRoomActivity(*settled);
        refreshInbox();
    }
    m_composer.setReplyingTo(std::nullopt);
}

// Two series of join attempts over the socket, then one post over HTTP, whose failure is the
// send's failure.
QCoro::Task<bool> ChatRoomController::sendMessageReliably(ChatMessage message, Session session) {
    for (int round = 0; round < 2; ++round) {
        auto joining = m_sending->guard(m_connection.ensureRealtimeReady(session));
        if (!co_await std::move(joining))
            continue;
        auto handing = m_sending->guard(m_connection.handOver(message));
        if (co_await std::move(handing))
            co_return true;
    }
    const MessagesApi messagesApi = api();
    auto posting = m_sending->guard(messagesApi.sendMessage(message.ciphertext, message.kind,
                                                            message.roomId, message.senderDeviceId,
                                                            message.senderId, session.authToken,
                                                            {.messageId = message.messageId,
                                                             .sentAt = message.sentAt,
                                                             .topicId = message.topicId,
                                                             .replyTo = message.replyTo,
                                                             .forwardOf = message.forwardOf}));
    co_await std::move(posting);
    co_return false;
}

void ChatRoomController::markSendFailed(const QString& messageId) {
    m_messages.updateMessage(messageId, [](const ChatMessage& shown) {
        return shown.copyWith({.isPending = false, .hasSendError = true});
    });
}

void ChatRoomController::startReply(const QString& messageId) {
    if (const ChatMessage* message = m_messages.find(messageId))
        m_composer.setReplyingTo(toReference(*message));
}

// Editing

void ChatRoomController::startEditingMessage(const QString& messageId) {
    const ChatMessage* message = m_messages.find(messageId);
    if (!message || message->kind != "text"_L1 || message->isPending)
        return;
    m_composer.startEditing(*message);
    setErrorText({});
}

void ChatRoomController::saveEditedMessage(const QString& text, const Session& session) {
    const ChatMessage editing = m_composer.editingMessageValue();
    if (session.authToken.isEmpty() || m_sending->busy())
        return;
    if (text.isEmpty()) {
        setErrorText(u"Текст сообщения не может быть пустым"_s);
        return;
    }
    if (text == editing.ciphertext.trimmed()) {
        m_composer.cancelEditing();
        setErrorText({});
        return;
    }
    setErrorText({});
    m_sending->run(
        [this, id = editing.messageId, text, session] { return saveEdit(id, text, session); },
        [](std::exception_ptr failure) {
            return failureLine(u"Не удалось отредактировать сообщение: "_s, failure);
        });
}

QCoro::Task<> ChatRoomController::saveEdit(QString messageId, QString text, Session session) {
    const MessagesApi messagesApi = api();
    auto editing = m_sending->guard(messagesApi.editMessage(text, messageId, session.authToken));
    const QJsonObject reply = co_await std::move(editing);
    const QJsonValue editedAt = reply.value("editedAt"_L1);
    const QString time = editedAt.isString() ? editedAt.toString() : ChatMessage::currentSentAt();
    const bool changed = m_messages.updateMessage(messageId, [&](const ChatMessage& shown) {
        return shown.copyWith({.ciphertext = text, .editedAt = time});
    });
    m_composer.cancelEditing();
    if (changed)
        publishRoomActivity(*m_messages.find(messageId));
    refreshInbox();
}

// Deleting and reactions

void ChatRoomController::deleteMessage(const QString& messageId) {
    const Session current = session();
    const ChatMessage* message = m_messages.find(messageId);
    if (current.authToken.isEmpty() || !message || message->senderId != current.userId ||
        message->isDeleted() || message->isPending)
        return;
    m_deleting->run([this, messageId, current] { return removeMessage(messageId, current); },
                    [](std::exception_ptr failure) {
                        return failureLine(u"Не удалось удалить сообщение: "_s, failure);
                    });
}

QCoro::Task<> ChatRoomController::removeMessage(QString messageId, Session session) {
    const MessagesApi messagesApi = api();
    auto deleting = m_deleting->guard(messagesApi.deleteMessage(messageId, session.authToken));
    co_await std::move(deleting);
    m_messages.updateMessage(messageId, [](const ChatMessage& shown) {
        return shown.copyWith(
            {.ciphertext = QString(), .kind = u"deleted"_s, .reactions = QList<MessageReaction>()});
    });
    if (m_composer.editingMessageValue().messageId == messageId)
        m_composer.cancelEditing();
    refreshInbox();
}

void ChatRoomController::toggleReaction(const QString& messageId, const QString& emoji) {
    const Session current = session();
    const ChatMessage* message = m_messages.find(messageId);
    if (current.authToken.isEmpty() || !message || message->isDeleted() || message->isPending)
        return;
    const bool mine =
        std::any_of(message->reactions.cbegin(), message->reactions.cend(),
                    [&](const MessageReaction& r) { return r.emoji == emoji && r.reactedByMe; });
    m_reacting->run([this, messageId, emoji, mine,
                     current] { return applyReaction(messageId, emoji, mine, current); },
                    [](std::exception_ptr failure) {
                        return failureLine(u"Не удалось поставить реакцию: "_s, failure);
                    });
}

QCoro::Task<> ChatRoomController::applyReaction(QString messageId, QString emoji, bool mine,
                                                Session session) {
    const MessagesApi messagesApi = api();
    auto request =
        m_reacting->guard(mine ? messagesApi.deleteReaction(messageId, session.authToken)
                               : messagesApi.setReaction(emoji, messageId, session.authToken));
    const QList<MessageReaction> reactions = co_await std::move(request);
    m_messages.updateMessage(messageId, [&](const ChatMessage& shown) {
        return shown.copyWith({.reactions = reactions});
    });
}

// Forwarding

void ChatRoomController::showForwardTargetPicker(const QString& messageId) {
    const ChatMessage* message = m_messages.find(messageId);
    if (session().authToken.isEmpty() || !message || message->isDeleted() || message->isPending ||
        !m_inbox)
        return;
    m_pickingTarget->run([this, messageId] { return pickForwardTarget(messageId); },
                         [](std::exception_ptr failure) {
                             return failureLine(u"Не удалось загрузить чаты для пересылки: "_s,
                                                failure);
                         });
}

QCoro::Task<> ChatRoomController::pickForwardTarget(QString messageId) {
    auto loading = m_pickingTarget->guard(m_inbox->ensureLoaded());
    const QList<Contact> rows = co_await std::move(loading);
    const bool anyTarget = std::any_of(rows.cbegin(), rows.cend(), [](const Contact& row) {
        return !row.roomId.trimmed().isEmpty();
    });
    if (anyTarget)
        emit forwardTargetPickerRequested(messageId);
    else
        setErrorText(u"Нет чатов для пересылки"_s);
}

void ChatRoomController::sendForwardToTarget(const QString& messageId, const Contact& target) {
    const Session current = session();
    const ChatMessage* original = m_messages.find(messageId);
    if (current.authToken.isEmpty() || !original || original->isDeleted() || original->isPending ||
        target.roomId.trimmed().isEmpty() || m_sending->busy())
        return;
    const bool same = target.roomId == m_roomId;
    const OutgoingTarget destination{target.roomId, isBotContact(target),
                                     same ? m_room.topicIdForOutgoing() : std::optional<QString>()};
    const ChatMessage forwardMessage =
        buildForwardMessage(current, destination, toReference(*original));
    if (same) {
        m_messages.upsertMessage(forwardMessage);
        m_composer.setReplyingTo(std::nullopt);
        emit scrollToBottomRequested(true, false);
    }
    setErrorText({});
    m_sending->run([this, forwardMessage, target,
                    current] { return forward(forwardMessage, target, current); },
                   [this, same, id = forwardMessage.messageId](std::exception_ptr failure) {
                       if (same)
                           markSendFailed(id);
                       return failureLine(u"Не удалось переслать сообщение: "_s, failure);
                   });
    publishRoomActivity(forwardMessage);
}

QCoro::Task<> ChatRoomController::forward(ChatMessage forwardMessage, Contact target,
                                          Session session) {
    const MessagesApi messagesApi = api();
    auto posting = m_sending->guard(
        messagesApi.sendMessage(QString(), forwardMessage.kind, target.roomId, session.deviceId,
                                session.userId, session.authToken,
                                {.messageId = forwardMessage.messageId,
                                 .sentAt = forwardMessage.sentAt,
                                 .topicId = forwardMessage.topicId,
                                 .forwardOf = forwardMessage.forwardOf}));
    co_await std::move(posting);
    refreshInbox();
    const QString label = target.label.trimmed();
    emit forwarded(u"Сообщение переслано в "_s + (label.isEmpty() ? u"выбранный чат"_s : label),
                   target.roomId == m_roomId ? QString() : target.roomId);
}

} // namespace zelk
