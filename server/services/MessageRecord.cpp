/*
 * Carries a message from a database row to the JSON forms sent to clients. A query puts
 * selectColumns into its SELECT, fromRow reads each row by column position, and toRestJson or
 * toWsJson writes the record with snake_case or camelCase keys. The column list and the positions
 * in fromRow form one contract, so a column added, dropped or moved in one must be changed in the
 * other. deliveryRank stands apart and gives the statuses an order for comparison.
 */
#include "services/MessageRecord.h"

#include "storage/SqlRows.h"

namespace zelk::server {

namespace {

// Adds the five keys of a reply or forward, or none when there is no referenced message id. The
// prefix must already be in the chosen style: "reply_to" with "_message_id" gives
// reply_to_message_id, and "replyTo" with "MessageId" gives replyToMessageId.
void putReference(QJsonObject& object, const MessageReference& reference, const QString& prefix,
                  bool snakeCase) {
    if (reference.messageId.isEmpty())
        return;
    const auto name = [&](const char* snake, const char* camel) {
        return prefix + QLatin1String(snakeCase ? snake : camel);
    };
    object.insert(name("_message_id", "MessageId"), reference.messageId);
    object.insert(name("_sender_id", "SenderId"), reference.senderId);
    object.insert(name("_kind", "Kind"), reference.kind);
    object.insert(name("_ciphertext", "Ciphertext"), reference.ciphertext);
    object.insert(name("_sent_at", "SentAt"), reference.sentAt);
}

// Reads five neighbouring columns starting at first, in the order id, sender, kind, ciphertext,
// sent time. Both reference groups in selectColumns keep this order.
MessageReference referenceAt(const SqlRows& query, int first) {
    return MessageReference{query.value(first).toString(), query.value(first + 1).toString(),
                            query.value(first + 2).toString(), query.value(first + 3).toString(),
                            query.value(first + 4).toString()};
}

} // namespace

// The query must name the messages table m and the users table u. With a left join on users, a
// missing sender row gives empty texts for the name and avatar through COALESCE, and the message
// itself is kept.
const QString& MessageRecord::selectColumns() {
    static const QString columns = QStringLiteral(
        "m.seq, m.message_id, m.room_id, m.topic_id, m.sender_id, m.sender_device_id, "
        "COALESCE(u.display_name, ''), COALESCE(u.avatar_url, ''), m.ciphertext, m.sent_at, "
        "m.kind, m.delivery_status, COALESCE(m.edited_at, ''), "
        "m.reply_to_message_id, m.reply_to_sender_id, m.reply_to_kind, m.reply_to_ciphertext, "
        "m.reply_to_sent_at, m.forward_of_message_id, m.forward_of_sender_id, m.forward_of_kind, "
        "m.forward_of_ciphertext, m.forward_of_sent_at");
    return columns;
}

// The query must already stand on a row, as after a successful next(), and its selected columns
// must begin with those of selectColumns.
MessageRecord MessageRecord::fromRow(const SqlRows& query) {
    MessageRecord record;
    record.seq = query.value(0).toLongLong();
    record.messageId = query.value(1).toString();
    record.roomId = query.value(2).toString();
    record.topicId = query.value(3).toString();
    record.senderId = query.value(4).toString();
    record.senderDeviceId = query.value(5).toString();
    record.senderDisplayName = query.value(6).toString();
    record.senderAvatarUrl = query.value(7).toString();
    record.ciphertext = query.value(8).toString();
    record.sentAt = query.value(9).toString();
    record.kind = query.value(10).toString();
    record.deliveryStatus = query.value(11).toString();
    record.editedAt = query.value(12).toString();
    // Positions 0 to 12 are the message's own values, 13 to 17 the reply and 18 to 22 the forward,
    // so a column inserted before these groups shifts both starting numbers.
    record.replyTo = referenceAt(query, 13);
    record.forwardOf = referenceAt(query, 18);
    return record;
}

// The reactions come from the caller, as the record does not hold them. The sender's name falls
// back to the user id only in the output; the record keeps the empty name.
QJsonObject MessageRecord::toRestJson(const QJsonArray& reactions, bool withRoomId) const {
    QJsonObject object{{QStringLiteral("message_id"), messageId},
                       {QStringLiteral("sender_id"), senderId},
                       {QStringLiteral("sender_device_id"), senderDeviceId},
                       {QStringLiteral("sender_display_name"),
                        senderDisplayName.isEmpty() ? senderId : senderDisplayName},
                       {QStringLiteral("sender_avatar_url"), senderAvatarUrl},
                       {QStringLiteral("ciphertext"), ciphertext},
                       {QStringLiteral("sent_at"), sentAt},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("delivery_status"), deliveryStatus},
                       {QStringLiteral("reactions"), reactions}};
    if (withRoomId)
        object.insert(QStringLiteral("room_id"), roomId);
    // Keys for the edit time and the topic are left out when empty, so a client must read their
    // absence as not edited or no topic.
    if (!editedAt.isEmpty())
        object.insert(QStringLiteral("edited_at"), editedAt);
    if (!topicId.isEmpty())
        object.insert(QStringLiteral("topic_id"), topicId);
    putReference(object, replyTo, QStringLiteral("reply_to"), true);
    putReference(object, forwardOf, QStringLiteral("forward_of"), true);
    return object;
}

// Differs from toRestJson in its key style and in that roomId is always included. A field added to
// one form has to be added to the other by hand.
QJsonObject MessageRecord::toWsJson(const QJsonArray& reactions) const {
    QJsonObject object{{QStringLiteral("messageId"), messageId},
                       {QStringLiteral("roomId"), roomId},
                       {QStringLiteral("senderId"), senderId},
                       {QStringLiteral("senderDeviceId"), senderDeviceId},
                       {QStringLiteral("senderDisplayName"),
                        senderDisplayName.isEmpty() ? senderId : senderDisplayName},
                       {QStringLiteral("senderAvatarUrl"), senderAvatarUrl},
                       {QStringLiteral("ciphertext"), ciphertext},
                       {QStringLiteral("sentAt"), sentAt},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("deliveryStatus"), deliveryStatus},
                       {QStringLiteral("reactions"), reactions}};
    if (!editedAt.isEmpty())
        object.insert(QStringLiteral("editedAt"), editedAt);
    if (!topicId.isEmpty())
        object.insert(QStringLiteral("topicId"), topicId);
    putReference(object, replyTo, QStringLiteral("replyTo"), false);
    putReference(object, forwardOf, QStringLiteral("forwardOf"), false);
    return object;
}

// "sent" shares rank 1 with any text not named here, so an unknown status can still be raised to
// "received" or "displayed". DeliveryService::raiseStatus relies on these numbers: "received" over
// "sent" is 2 against 1 and goes through, while "received" over "displayed" is 2 against 3 and
// does not.
int deliveryRank(const QString& status) {
    if (status == QLatin1String("pending"))
        return 0;
    if (status == QLatin1String("received"))
        return 2;
    if (status == QLatin1String("displayed"))
        return 3;
    return 1;
}

} // namespace zelk::server
