/*
 * Prepares outgoing messages in memory before delivery. Both builders start from one private
 * helper that fills in the id, sender, device, room, topic and first delivery status, then add
 * only what sets a text or a forward apart.
 */
#include "features/chat/OutgoingMessages.h"

#include "features/chat/BotRules.h"

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

ChatMessage newMessage(const Session& session, const OutgoingTarget& target) {
    ChatMessage message;
    message.messageId = ChatMessage::newMessageId();
    message.roomId = target.roomId;
    message.senderId = session.userId;
    message.senderDeviceId = session.deviceId;
    message.sentAt = ChatMessage::currentSentAt();
    message.deliveryStatus = deliveryStatusForOutgoing(target.isBotRoom);
    message.topicId = target.topicId;
    return message;
}

} // namespace

ChatMessage buildTextMessage(const Session& session, const OutgoingTarget& target,
                             const QString& text, const std::optional<MessageReference>& replyTo) {
    ChatMessage message = newMessage(session, target);
    message.ciphertext = text.trimmed();
    message.kind = u"text"_s;
    message.replyTo = replyTo;
    // A forward leaves this flag at its default, so it is set here and not in the shared helper.
    message.isPending = !target.isBotRoom;
    return message;
}

ChatMessage buildForwardMessage(const Session& session, const OutgoingTarget& target,
                                const MessageReference& reference) {
    ChatMessage message = newMessage(session, target);
    message.kind = u"forward"_s;
    // The message's own text stays unset; the forwarded content travels only inside the reference.
    message.forwardOf = reference;
    return message;
}

// The source's own reply and forward references are left out, so quotes do not nest. The
// designators must follow the field order of MessageReference.
MessageReference toReference(const ChatMessage& message) {
    return {.messageId = message.messageId,
            .senderId = message.senderId,
            .kind = message.kind,
            .ciphertext = message.ciphertext,
            .sentAt = message.sentAt};
}

} // namespace zelk
