/*
 * Turns one text frame into a typed event in two steps: `decodeObject` parses the text, then
 * `readRealtimeFrame` picks a reader by the `type` member. Two outcomes are kept apart throughout:
 * an empty result means the frame is to be ignored, an exception means it could not be read. No
 * state is kept between frames.
 */
#include "realtime/RealtimeFrameReader.h"

#include "models/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelk {

namespace {

// The frame as a JSON object; nothing when it is valid JSON of another kind.
std::optional<QJsonObject> decodeObject(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return document.object();
        return std::nullopt;
    }
    // Qt parses only objects and arrays at the top level: a lone number, string or null
    // is still valid JSON, so it is ignored like an array rather than reported.
    QJsonParseError wrappedError;
    // Wrapping in brackets tests for a lone value: `42` becomes `[42]` with one element and is
    // ignored. The size check rejects text that is valid only inside the brackets: `1,2` gives two
    // elements and empty text gives none, so both throw.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + utf8 + ']', &wrappedError);
    if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return std::nullopt;
    // Reports the error of the first parse, whose position refers to the frame itself and not to
    // the wrapped text.
    throw JsonError(QStringLiteral("Frame is not valid JSON: %1").arg(error.errorString()));
}

RealtimeEvent readJoined(const QJsonObject& frame) {
    const QString userId = json::string(frame, QStringLiteral("presenceUserId"));
    // An empty user id means the join came without presence, and the client then emits only the
    // confirmation.
    if (userId.isEmpty())
        return JoinedEvent{};
    return JoinedEvent{
        PresenceState{userId, json::isTrue(frame, QStringLiteral("presenceOnline"))}};
}

std::optional<RealtimeEvent> readEdited(const QJsonObject& frame) {
    MessageEditUpdate update{
        .roomId = json::string(frame, QStringLiteral("roomId")),
        .messageId = json::string(frame, QStringLiteral("messageId")),
        .ciphertext = json::string(frame, QStringLiteral("ciphertext")),
        .editedAt = json::string(frame, QStringLiteral("editedAt")),
    };
    if (update.messageId.isEmpty())
        return std::nullopt;
    return update;
}

std::optional<RealtimeEvent> readReactions(const QJsonObject& frame) {
    MessageReactionsUpdate update{
        .roomId = json::string(frame, QStringLiteral("roomId")),
        .messageId = json::string(frame, QStringLiteral("messageId")),
        .reactions = ChatMessage::parseReactions(frame.value(QStringLiteral("reactions"))),
    };
    // Without an id the summary cannot be matched to a message, so the frame is ignored, as with
    // edits.
    if (update.messageId.isEmpty())
        return std::nullopt;
    return update;
}

} // namespace

std::optional<RealtimeEvent> readRealtimeFrame(QStringView text) {
    const std::optional<QJsonObject> decoded = decodeObject(text);
    if (!decoded)
        return std::nullopt;
    // Refers into `decoded`, which lives until the function returns.
    const QJsonObject& frame = *decoded;
    const QString type = json::string(frame, QStringLiteral("type"));

    if (type == u"joined")
        return readJoined(frame);
    if (type == u"message")
        return ChatMessage::fromWsJson(frame);
    if (type == u"ack") {
        // The status falls back to "sent" when the frame names none.
        return DeliveryAck{json::string(frame, QStringLiteral("messageId")),
                           json::string(frame, QStringLiteral("status"), QStringLiteral("sent"))};
    }
    if (type == u"presence") {
        return PresenceState{json::string(frame, QStringLiteral("userId")),
                             json::isTrue(frame, QStringLiteral("isOnline"))};
    }
    if (type == u"queued") {
        return QueuedMessage{json::string(frame, QStringLiteral("roomId")),
                             json::string(frame, QStringLiteral("messageId"))};
    }
    if (type == u"message_deleted") {
        const QString messageId = json::string(frame, QStringLiteral("messageId"));
        if (messageId.isEmpty())
            return std::nullopt;
        return MessageDeletedEvent{messageId};
    }
    if (type == u"message_edited")
        return readEdited(frame);
    if (type == u"message_reactions")
        return readReactions(frame);
    if (type == u"error") {
        // The fallback code gives listeners and a failed join some text even when the service
        // names no error.
        return ServiceErrorEvent{
            json::string(frame, QStringLiteral("error"), QStringLiteral("socket_error"))};
    }
    // An unknown type is no error, so a service that adds new frame types does not disturb this
    // client.
    return std::nullopt;
}

} // namespace zelk
