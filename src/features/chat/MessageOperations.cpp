/*
 * Carries out sending, replying, editing, deleting, reacting and forwarding for one conversation.
 * Methods that need the service check the session and the message, then run a coroutine through
 * one of four operations, and a failure callback turns the exception into an error line. Sending,
 * saving an edit and forwarding share m_sending and refuse to start while it is busy. A sent text
 * is put in the list first and settled or marked failed later; edits, deletions and reactions
 * change the list only after the service has answered. Messages are looked up by id after a wait,
 * since the list may have changed.
 */
#include "features/chat/MessageOperations.h"

#include "api/MessagesApi.h"
#include "core/PendingOperation.h"
#include "core/inbox/InboxController.h"
#include "features/chat/BotRules.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/OutgoingMessages.h"

#include <QJsonObject>

namespace zelk {

using namespace Qt::StringLiterals;

MessageOperations::MessageOperations(ChatRoomController& conversation)
    : m_conversation(conversation)
    , m_sending(conversation.newOperation())
    , m_deleting(conversation.newOperation())
    , m_reacting(conversation.newOperation())
    , m_pickingTarget(conversation.newOperation()) {
    // m_sending also covers edits and forwards, so the composer shows as sending during those too.
    connect(m_sending, &PendingOperation::busyChanged, this,
            [this] { m_conversation.composer()->setSending(m_sending->busy()); });
}

// Sending

void MessageOperations::sendMessage() {
    const QString text = m_conversation.composer()->text().trimmed();
    // This copy travels with the coroutine, which keeps the request on the account that started it
    // even if the session changes meanwhile.
    const Session current = m_conversation.session();
    // The edit branch comes first because an empty text is an error there and not simply ignored.
    if (m_conversation.composer()->isEditing()) {
        saveEditedMessage(text, current);
        return;
    }
    // While a send runs the composer sends nothing (its text stays for the next try).
    if (text.isEmpty() || current.authToken.isEmpty() || m_sending->busy())
        return;
    const bool botRoom = m_conversation.room()->isCurrentBotRoom();
    const ChatMessage message = buildTextMessage(
        current, {m_conversation.roomId(), botRoom, m_conversation.room()->topicIdForOutgoing()},
        text, m_conversation.composer()->replyingTo());
    m_conversation.setErrorText({});
    // The text is cleared at once, after the message was built, but the chosen reply stays until
    // delivery succeeds.
    m_conversation.composer()->setText({});
    m_conversation.messages()->upsertMessage(message);
    m_conversation.room()->setBotReplyPending(botRoom);
    m_conversation.publishRoomActivity(message);
    emit m_conversation.scrollToBottomRequested(true, false);
    m_sending->run([this, message, current] { return deliverMessage(message, current); },
                   [this, id = message.messageId](std::exception_ptr failure) {
                       // No reply is coming to a message that was not delivered, so the bot stops
                       // showing as typing.
                       m_conversation.room()->setBotReplyPending(false);
                       markSendFailed(id);
                       return sendFailureLine(failure);
                   });
}

// Parameters are taken by value because the coroutine goes on after its caller has returned, when
// references to the caller's variables would dangle. The same holds for the other coroutines here.
QCoro::Task<> MessageOperations::deliverMessage(ChatMessage message, Session session) {
    auto handing = m_sending->guard(sendMessageReliably(message, session));
    const bool viaSocket = co_await std::move(handing);
    if (!viaSocket) {
        // Posted over HTTP: settled now, as the service will send no acknowledgement.
        m_conversation.messages()->updateMessage(
            message.messageId, [this](const ChatMessage& shown) {
                return shown.copyWith(
                    {.deliveryStatus = m_conversation.room()->deliveryStatusForOutgoing(),
                     .isPending = false});
            });
        // Looked up afresh to publish the settled version instead of the pending one passed in;
        // null if the message has left the list.
        if (const ChatMessage* settled = m_conversation.messages()->find(message.messageId))
            m_conversation.publishRoomActivity(*settled);
        m_conversation.refreshInbox();
    }
    // Reached only without an exception, so after a failed send the reply choice is still there
    // for another try.
    m_conversation.composer()->setReplyingTo(std::nullopt);
}

// Two series of join attempts over the socket, then one post over HTTP, whose failure is the
// send's failure.
QCoro::Task<bool> MessageOperations::sendMessageReliably(ChatMessage message, Session session) {
    for (int round = 0; round < 2; ++round) {
        auto joining = m_sending->guard(m_conversation.connection()->ensureRealtimeReady(session));
        // A round ends early when the socket is not ready, and also fails when the hand-over
        // returns false. With both rounds spent, for example one not handed over and one never
        // ready, the post below is tried.
        if (!co_await std::move(joining))
            continue;
        auto handing = m_sending->guard(m_conversation.connection()->handOver(message));
        if (co_await std::move(handing))
            co_return true;
    }
    const MessagesApi messagesApi = m_conversation.api();
    // The post carries the id and time given when the message was built, so the service gets the
    // same message whichever way it goes.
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

// Changes only the flags: the text remains in the list, marked as failed and no longer pending.
void MessageOperations::markSendFailed(const QString& messageId) {
    m_conversation.messages()->updateMessage(messageId, [](const ChatMessage& shown) {
        return shown.copyWith({.isPending = false, .hasSendError = true});
    });
}

void MessageOperations::startReply(const QString& messageId) {
    if (const ChatMessage* message = m_conversation.messages()->find(messageId))
        m_conversation.composer()->setReplyingTo(toReference(*message));
}

// Editing

void MessageOperations::startEditingMessage(const QString& messageId) {
    const ChatMessage* message = m_conversation.messages()->find(messageId);
    // Requiring the kind "text" also shuts out deleted messages, whose kind removeMessage changes
    // to "deleted".
    if (!message || message->kind != "text"_L1 || message->isPending)
        return;
    m_conversation.composer()->startEditing(*message);
    m_conversation.setErrorText({});
}

void MessageOperations::saveEditedMessage(const QString& text, const Session& session) {
    const ChatMessage editing = m_conversation.composer()->editingMessageValue();
    // Returns silently while m_sending is busy, leaving the edit open for another save.
    if (session.authToken.isEmpty() || m_sending->busy())
        return;
    if (text.isEmpty()) {
        m_conversation.setErrorText(u"Текст сообщения не может быть пустым"_s);
        return;
    }
    // An unchanged text ends the edit without a request. Both sides are trimmed, so a stored "hi "
    // and a typed "hi" are equal.
    if (text == editing.ciphertext.trimmed()) {
        m_conversation.composer()->cancelEditing();
        m_conversation.setErrorText({});
        return;
    }
    m_conversation.setErrorText({});
    m_sending->run(
        [this, id = editing.messageId, text, session] { return saveEdit(id, text, session); },
        [](std::exception_ptr failure) {
            return failureLine(u"Не удалось отредактировать сообщение: "_s, failure);
        });
}

QCoro::Task<> MessageOperations::saveEdit(QString messageId, QString text, Session session) {
    const MessagesApi messagesApi = m_conversation.api();
    auto editing = m_sending->guard(messagesApi.editMessage(text, messageId, session.authToken));
    const QJsonObject reply = co_await std::move(editing);
    const QJsonValue editedAt = reply.value("editedAt"_L1);
    // The service's time is used when the answer holds one as a string; else the local clock
    // stands in, so the message is still marked as edited.
    const QString time = editedAt.isString() ? editedAt.toString() : ChatMessage::currentSentAt();
    const bool changed =
        m_conversation.messages()->updateMessage(messageId, [&](const ChatMessage& shown) {
            return shown.copyWith({.ciphertext = text, .editedAt = time});
        });
    // The edit ends only now, so a failed request leaves the user's text in the composer.
    m_conversation.composer()->cancelEditing();
    // A true result means the message was found, so the lookup can be dereferenced without a null
    // check.
    if (changed)
        m_conversation.publishRoomActivity(*m_conversation.messages()->find(messageId));
    m_conversation.refreshInbox();
}

// Deleting and reactions

void MessageOperations::deleteMessage(const QString& messageId) {
    const Session current = m_conversation.session();
    const ChatMessage* message = m_conversation.messages()->find(messageId);
    // Checked here again although the sheet offered deletion, as the message can change while the
    // confirmation is open.
    if (current.authToken.isEmpty() || !message || message->senderId != current.userId ||
        message->isDeleted() || message->isPending)
        return;
    m_deleting->run([this, messageId, current] { return removeMessage(messageId, current); },
                    [](std::exception_ptr failure) {
                        return failureLine(u"Не удалось удалить сообщение: "_s, failure);
                    });
}

QCoro::Task<> MessageOperations::removeMessage(QString messageId, Session session) {
    const MessagesApi messagesApi = m_conversation.api();
    auto deleting = m_deleting->guard(messagesApi.deleteMessage(messageId, session.authToken));
    co_await std::move(deleting);
    // The entry stays in the list as kind "deleted", emptied of text and reactions, rather than
    // being taken out.
    m_conversation.messages()->updateMessage(messageId, [](const ChatMessage& shown) {
        return shown.copyWith(
            {.ciphertext = QString(), .kind = u"deleted"_s, .reactions = QList<MessageReaction>()});
    });
    // An edit of the message just deleted is dropped, as saving it would send a change to a
    // message that is gone.
    if (m_conversation.composer()->editingMessageValue().messageId == messageId)
        m_conversation.composer()->cancelEditing();
    m_conversation.refreshInbox();
}

void MessageOperations::toggleReaction(const QString& messageId, const QString& emoji) {
    const Session current = m_conversation.session();
    const ChatMessage* message = m_conversation.messages()->find(messageId);
    if (current.authToken.isEmpty() || !message || message->isDeleted() || message->isPending)
        return;
    // Decided from what is shown at the tap: an emoji already marked as one's own is removed, any
    // other is set.
    const bool mine =
        std::any_of(message->reactions.cbegin(), message->reactions.cend(),
                    [&](const MessageReaction& r) { return r.emoji == emoji && r.reactedByMe; });
    m_reacting->run([this, messageId, emoji, mine,
                     current] { return applyReaction(messageId, emoji, mine, current); },
                    [](std::exception_ptr failure) {
                        return failureLine(u"Не удалось поставить реакцию: "_s, failure);
                    });
}

QCoro::Task<> MessageOperations::applyReaction(QString messageId, QString emoji, bool mine,
                                               Session session) {
    const MessagesApi messagesApi = m_conversation.api();
    auto request =
        m_reacting->guard(mine ? messagesApi.deleteReaction(messageId, session.authToken)
                               : messagesApi.setReaction(emoji, messageId, session.authToken));
    const QList<MessageReaction> reactions = co_await std::move(request);
    m_conversation.messages()->updateMessage(messageId, [&](const ChatMessage& shown) {
        return shown.copyWith({.reactions = reactions});
    });
}

// Forwarding

void MessageOperations::showForwardTargetPicker(const QString& messageId) {
    const ChatMessage* message = m_conversation.messages()->find(messageId);
    // The inbox supplies the chats to choose from, so without one there is nothing to start.
    if (m_conversation.session().authToken.isEmpty() || !message || message->isDeleted() ||
        message->isPending || !m_conversation.inbox())
        return;
    m_pickingTarget->run([this, messageId] { return pickForwardTarget(messageId); },
                         [](std::exception_ptr failure) {
                             return failureLine(u"Не удалось загрузить чаты для пересылки: "_s,
                                                failure);
                         });
}

QCoro::Task<> MessageOperations::pickForwardTarget(QString messageId) {
    auto loading = m_pickingTarget->guard(m_conversation.inbox()->ensureLoaded());
    const QList<Contact> rows = co_await std::move(loading);
    // Rows without a room id cannot receive a forward; sendForwardToTarget refuses them by the
    // same test.
    const bool anyTarget = std::any_of(rows.cbegin(), rows.cend(), [](const Contact& row) {
        return !row.roomId.trimmed().isEmpty();
    });
    if (anyTarget)
        emit m_conversation.forwardTargetPickerRequested(messageId);
    else
        m_conversation.setErrorText(u"Нет чатов для пересылки"_s);
}

void MessageOperations::sendForwardToTarget(const QString& messageId, const Contact& target) {
    const Session current = m_conversation.session();
    const ChatMessage* original = m_conversation.messages()->find(messageId);
    if (current.authToken.isEmpty() || !original || original->isDeleted() || original->isPending ||
        target.roomId.trimmed().isEmpty() || m_sending->busy())
        return;
    const bool same = target.roomId == m_conversation.roomId();
    // The topic belongs to the open room, so it is passed only when forwarding within it; another
    // room gets none.
    const OutgoingTarget destination{target.roomId, isBotContact(target),
                                     same ? m_conversation.room()->topicIdForOutgoing()
                                          : std::optional<QString>()};
    const ChatMessage forwardMessage =
        buildForwardMessage(current, destination, toReference(*original));
    // Only a forward into the open room has a place in this list; for another room the composer
    // and scroll position are left alone.
    if (same) {
        m_conversation.messages()->upsertMessage(forwardMessage);
        m_conversation.composer()->setReplyingTo(std::nullopt);
        emit m_conversation.scrollToBottomRequested(true, false);
    }
    m_conversation.setErrorText({});
    m_sending->run([this, forwardMessage, target,
                    current] { return forward(forwardMessage, target, current); },
                   [this, same, id = forwardMessage.messageId](std::exception_ptr failure) {
                       // For another room no entry was added, so there is none to mark.
                       if (same)
                           markSendFailed(id);
                       return failureLine(u"Не удалось переслать сообщение: "_s, failure);
                   });
    m_conversation.publishRoomActivity(forwardMessage);
}

QCoro::Task<> MessageOperations::forward(ChatMessage forwardMessage, Contact target,
                                         Session session) {
    const MessagesApi messagesApi = m_conversation.api();
    // Forwards go over HTTP directly, without trying the socket. The body is empty because the
    // quoted content travels in forwardOf.
    auto posting = m_sending->guard(
        messagesApi.sendMessage(QString(), forwardMessage.kind, target.roomId, session.deviceId,
                                session.userId, session.authToken,
                                {.messageId = forwardMessage.messageId,
                                 .sentAt = forwardMessage.sentAt,
                                 .topicId = forwardMessage.topicId,
                                 .forwardOf = forwardMessage.forwardOf}));
    co_await std::move(posting);
    m_conversation.refreshInbox();
    const QString label = target.label.trimmed();
    // The second value is the room the message went to, or empty when that is the open one.
    emit m_conversation.forwarded(
        u"Сообщение переслано в "_s + (label.isEmpty() ? u"выбранный чат"_s : label),
        target.roomId == m_conversation.roomId() ? QString() : target.roomId);
}

} // namespace zelk
