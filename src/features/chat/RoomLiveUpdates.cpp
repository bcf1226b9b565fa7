/*
 * Turns the realtime client's signals into changes of the open conversation's message list. The
 * handlers narrow an event down by room, topic or message id, rewrite the shown message through a
 * copy and, where the inbox depends on it, publish the result there. Statuses of shown messages
 * pass through mergeDeliveryStatus, because an echo, an acknowledgement and a queueing notice may
 * overtake one another. The controller is held by reference and must outlive this object; its
 * connection must exist before construction.
 */
#include "features/chat/RoomLiveUpdates.h"

#include "core/StartDetached.h"
#include "features/chat/BotRules.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/LiveMergeRules.h"

namespace zelk {

using namespace Qt::StringLiterals;

RoomLiveUpdates::RoomLiveUpdates(ChatRoomController& room)
    : m_room(room) {
    ChatRealtimeClient* client = &room.connection()->realtimeClient();
    connect(client, &ChatRealtimeClient::messages, this, &RoomLiveUpdates::applyMessage);
    connect(client, &ChatRealtimeClient::acks, this, &RoomLiveUpdates::applyAck);
    connect(client, &ChatRealtimeClient::queued, this, &RoomLiveUpdates::applyQueued);
    connect(client, &ChatRealtimeClient::deletedMessages, this, &RoomLiveUpdates::applyDeletion);
    connect(client, &ChatRealtimeClient::editedMessages, this, &RoomLiveUpdates::applyEdit);
    connect(client, &ChatRealtimeClient::reactions, this, &RoomLiveUpdates::applyReactions);
}

void RoomLiveUpdates::applyMessage(const ChatMessage& message) {
    RoomKindRules& rules = *m_room.room();
    // A message of another topic in the same room takes this path too: the list shows one topic,
    // but the inbox still has to learn of it.
    if (message.roomId != m_room.roomId() || !rules.isMessageInActiveTopic(message)) {
        m_room.publishRoomActivity(message);
        m_room.refreshInbox();
        return;
    }
    const bool mine = message.senderId == m_room.session().userId;
    const bool fromBot = !mine && isBotUserId(message.senderId);
    QString status = mine ? rules.deliveryStatusForOutgoing() : message.deliveryStatus;
    // An acknowledgement may have overtaken the echo of the user's own message.
    if (const ChatMessage* shown = m_room.messages()->find(message.messageId))
        status = mergeDeliveryStatus(shown->deliveryStatus, status);
    const ChatMessage settled =
        message.copyWith({.deliveryStatus = status, .isPending = false, .hasSendError = false});
    // Read before the message enters the list, so that it tells where the reader was without the
    // new row. The user's own message forces the scroll from anywhere.
    const bool force = mine || m_room.isNearBottom();
    m_room.messages()->upsertMessage(settled);
    // The bot has answered, so the wait ends now instead of running to its timeout.
    if (fromBot)
        rules.setBotReplyPending(false);
    m_room.publishRoomActivity(settled);
    m_room.refreshInbox();
    emit m_room.scrollToBottomRequested(force, false);
    if (!mine) {
        startDetached(m_room.connection()->realtimeClient().sendAck(message.messageId),
                      u"acknowledging a message"_s);
        m_room.markRoomReadInBackground();
    }
}

bool RoomLiveUpdates::settle(const QString& messageId, const QString& status) {
    // The merge runs against the status shown at this moment, so a late notice with a lower status
    // still clears the pending and error marks without taking the status back.
    return m_room.messages()->updateMessage(messageId, [&](const ChatMessage& shown) {
        return shown.copyWith({.deliveryStatus = mergeDeliveryStatus(shown.deliveryStatus, status),
                               .isPending = false,
                               .hasSendError = false});
    });
}

void RoomLiveUpdates::applyAck(const DeliveryAck& ack) {
    if (ack.messageId.isEmpty())
        return;
    settle(ack.messageId, ack.status);
    m_room.publishRoomActivityStatus(ack.status, ack.messageId, m_room.roomId());
}

void RoomLiveUpdates::applyQueued(const QueuedMessage& notice) {
    if (notice.roomId != m_room.roomId())
        return;
    // The notice came over the realtime link, so it counts as a sign that the link is up.
    m_room.connection()->setRealtimeConnected(true);
    const QString status = m_room.room()->deliveryStatusForOutgoing();
    settle(notice.messageId, status);
    m_room.publishRoomActivityStatus(status, notice.messageId, notice.roomId);
}

void RoomLiveUpdates::applyDeletion(const QString& messageId) {
    m_room.messages()->updateMessage(messageId, [](const ChatMessage& shown) {
        return shown.copyWith({.ciphertext = QString(), .kind = u"deleted"_s});
    });
    // An edit of a message that has just been deleted has nothing left to change, so the composer
    // leaves edit mode.
    ChatComposer& composer = *m_room.composer();
    if (composer.isEditing() && composer.editingMessageValue().messageId == messageId)
        composer.cancelEditing();
}

void RoomLiveUpdates::applyEdit(const MessageEditUpdate& update) {
    if (update.roomId != m_room.roomId())
        return;
    const bool changed =
        m_room.messages()->updateMessage(update.messageId, [&](const ChatMessage& shown) {
            return shown.copyWith({.ciphertext = update.ciphertext, .editedAt = update.editedAt});
        });
    // No shown message was updated, so there is nothing to publish; the return also keeps the
    // result of `find` below from being dereferenced for an unknown id.
    if (!changed)
        return;
    m_room.publishRoomActivity(*m_room.messages()->find(update.messageId));
    m_room.refreshInbox();
}

void RoomLiveUpdates::applyReactions(const MessageReactionsUpdate& update) {
    if (update.roomId != m_room.roomId())
        return;
    m_room.messages()->updateMessage(update.messageId, [&](const ChatMessage& shown) {
        return shown.copyWith(
            {.reactions = mergeReactionUpdate(shown.reactions, update.reactions)});
    });
}

} // namespace zelk
