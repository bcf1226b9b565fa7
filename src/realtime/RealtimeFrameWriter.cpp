/*
 * Builds the three frames the client sends, as compact JSON in UTF-8, each marked by its `type`.
 * The functions check nothing and keep no state; whether a frame may be sent is decided by the
 * caller.
 */
#include "realtime/RealtimeFrameWriter.h"

#include "models/OrderedJsonObject.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk::realtime {

QByteArray joinFrame(const QString& roomId, const QString& authToken) {
    return OrderedJsonObject()
        .add(u"type"_s, u"join"_s)
        .add(u"roomId"_s, roomId)
        .add(u"authToken"_s, authToken)
        .toCompactJson();
}

QByteArray messageFrame(const ChatMessage& message) {
    OrderedJsonObject frame;
    frame.add(u"type"_s, u"message"_s).add(u"roomId"_s, message.roomId);
    // An empty topic is treated like a missing one: the member is left out, not sent as "".
    if (message.topicId && !message.topicId->isEmpty())
        frame.add(u"topicId"_s, *message.topicId);
    frame.add(u"messageId"_s, message.messageId)
        .add(u"senderId"_s, message.senderId)
        .add(u"senderDeviceId"_s, message.senderDeviceId)
        .add(u"ciphertext"_s, message.ciphertext)
        .add(u"sentAt"_s, message.sentAt)
        .add(u"kind"_s, message.kind);
    // Replies and forwards write themselves under the given key; without them the key is absent.
    if (message.replyTo)
        message.replyTo->addTo(frame, u"replyTo"_s);
    if (message.forwardOf)
        message.forwardOf->addTo(frame, u"forwardOf"_s);
    return frame.toCompactJson();
}

// The device id is part of the frame, so the acknowledgement speaks for one device of the user.
QByteArray ackFrame(const QString& roomId, const QString& messageId, const QString& deviceId) {
    return OrderedJsonObject()
        .add(u"type"_s, u"ack"_s)
        .add(u"roomId"_s, roomId)
        .add(u"messageId"_s, messageId)
        .add(u"deviceId"_s, deviceId)
        .add(u"status"_s, u"displayed"_s)
        .toCompactJson();
}

} // namespace zelk::realtime
