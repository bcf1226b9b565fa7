/*
 * Turns send, edit, remove and reaction requests into database writes and pages messages back out.
 * A send is checked against the caller, the room and the topic first, then freeSentAt and storeNew
 * run inside one transaction, and a repeated message id yields the stored row instead of a second
 * one. Operations on an existing message load it through requireReadable, to which requireOwn and
 * requireReactable add their own condition. Signals on m_events go out after the writes, so
 * listeners that query the database find the new state.
 */
#include "services/MessageService.h"

#include "Clock.h"
#include "http/ApiError.h"
#include "http/JsonInput.h"
#include "services/MessageEvents.h"
#include "services/NotificationService.h"
#include "services/ReactionService.h"
#include "services/RoomService.h"
#include "storage/Database.h"

#include <QDateTime>
#include <QJsonDocument>

namespace zelk::server {

namespace {

// Both limits are compared with QString::size, which counts UTF-16 units, not visible characters:
// an emoji joined from several parts can take 11 of the 32 units.
constexpr int kMaxMessageIdLength = 128;
constexpr int kMaxEmojiLength = 32;
const QString kGeneralTopic = QStringLiteral("general");

// The field names are built from the prefix, so "replyTo" reads replyToMessageId, replyToSenderId
// and so on. Without a message id the other fields are dropped too, so a reference is either
// identified or wholly empty.
MessageReference readReference(const QJsonObject& body, const QString& prefix) {
    const auto text = [&](const char* suffix) {
        return json::stringOr(body, prefix + QLatin1String(suffix), {});
    };
    MessageReference reference{text("MessageId"), text("SenderId"), text("Kind"),
                               text("Ciphertext"), text("SentAt")};
    if (reference.messageId.isEmpty())
        return {};
    if (reference.kind.isEmpty())
        reference.kind = QStringLiteral("text");
    return reference;
}

// Used by both send and history, so that a topic is stored and looked up under the same key: "
// general " and "" both become "", while "General" stays a topic id of its own because the
// comparison is case-sensitive.
QString normalizedTopic(const QString& topicId) {
    const QString trimmed = topicId.trimmed();
    return trimmed == kGeneralTopic ? QString() : trimmed;
}

// The short text a follower's notification shows for a wall post.
QString wallPostPreview(const MessageRecord& message) {
    // The text is trimmed before the cut, so leading blanks do not use up the 200 units. Other
    // kinds get a fixed label, and their ciphertext never reaches the notification.
    if (message.kind == QLatin1String("text"))
        return message.ciphertext.trimmed().left(200);
    if (message.kind == QLatin1String("audio"))
        return QStringLiteral("Голосовое");
    if (message.kind == QLatin1String("video_note"))
        return QStringLiteral("Видео");
    return QStringLiteral("Вложение");
}

// An invalid QVariant binds as SQL NULL, so a message without a reply or forward has NULL in those
// columns rather than empty strings.
QVariant nullable(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Shared by edit and requireReactable, so that changing a deleted message gives the same 409
// either way.
ApiError messageDeleted() {
    return ApiError::withCode(409, QStringLiteral("message_deleted"));
}

} // namespace

// The services are held by reference and must outlive this object. The live-device callback is not
// passed here; until setLiveDevices is called, send treats every device as offline.
MessageService::MessageService(Database& db, RoomService& rooms, ReactionService& reactions,
                               NotificationService& notifications, MessageEvents& events)
    : m_db(db)
    , m_rooms(rooms)
    , m_reactions(reactions)
    , m_notifications(notifications)
    , m_events(events) {}

MessageService::SendResult MessageService::send(const AuthUser& caller, const QJsonObject& body) {
    MessageRecord message;
    message.roomId = json::requiredString(body, QStringLiteral("roomId"));
    message.messageId = json::requiredString(body, QStringLiteral("messageId"));
    if (message.messageId.size() > kMaxMessageIdLength)
        throw ApiError::badRequest();
    // The sender is the token's user and device, never what the body claims.
    const QString claimedSender = json::stringOr(body, QStringLiteral("senderId"), caller.userId);
    const QString claimedDevice =
        json::stringOr(body, QStringLiteral("senderDeviceId"), caller.deviceId);
    // An omitted field has fallen back to the caller's own value and passes; one that is present
    // must match exactly.
    if (claimedSender != caller.userId || claimedDevice != caller.deviceId)
        throw ApiError::forbidden();
    message.senderId = caller.userId;
    message.senderDeviceId = caller.deviceId;
    message.ciphertext = json::stringOr(body, QStringLiteral("ciphertext"), {});
    message.sentAt = json::stringOr(body, QStringLiteral("sentAt"), {});
    if (message.sentAt.isEmpty())
        message.sentAt = nowIso();
    message.kind = json::stringOr(body, QStringLiteral("kind"), QStringLiteral("text"));
    // "deleted" is the mark that remove writes into kind, so a client may not send it as a kind of
    // its own. A missing kind has already become "text"; only an explicitly empty one is refused
    // here.
    if (message.kind.isEmpty() || message.kind == QLatin1String("deleted"))
        throw ApiError::badRequest();
    message.topicId = normalizedTopic(json::stringOr(body, QStringLiteral("topicId"), {}));
    message.replyTo = readReference(body, QStringLiteral("replyTo"));
    message.forwardOf = readReference(body, QStringLiteral("forwardOf"));
    message.deliveryStatus = QStringLiteral("sent");

    const Room room = m_rooms.requirePostable(message.roomId, caller.userId);
    // Only group rooms have topics. The general topic is "" by now, so it skips both checks and is
    // accepted in any kind of room.
    if (!message.topicId.isEmpty()) {
        if (room.kind != QLatin1String("group"))
            throw ApiError::badRequest();
        if (!m_rooms.topicExists(room.roomId, message.topicId))
            throw ApiError::notFound(QStringLiteral("topic_not_found"));
    }

    // The free time is looked up and used within the same transaction; split apart, another
    // message could take that time in between. The lambda changes message.sentAt, so the answer,
    // the row and the signal all carry the adjusted time.
    const SendResult result = m_db.transaction([&] {
        const QStringList liveDeviceIds =
            m_liveDevices ? m_liveDevices(message.roomId, message.senderId) : QStringList();
        message.sentAt = freeSentAt(message.roomId, message.sentAt);
        if (const std::optional<qint64> seq = storeNew(message, room.kind, liveDeviceIds)) {
            // What was just written is known; only the sender's profile is read.
            message.seq = *seq;
            SqlRows sender = m_db.exec(
                QStringLiteral("SELECT display_name, avatar_url FROM users WHERE user_id = ?"),
                {message.senderId});
            if (sender.next()) {
                message.senderDisplayName = sender.value(0).toString();
                message.senderAvatarUrl = sender.value(1).toString();
            }
            return SendResult{message, true};
        }
        // The id was already stored, which is what a client retrying after a lost answer runs
        // into. It gets the stored message with created = false, even if the text it sent this
        // time differs.
        MessageRecord stored = require(message.messageId);
        if (stored.roomId != message.roomId || stored.senderId != message.senderId) {
            // Taken where the caller cannot look: answered as a foreign room is.
            if (!m_rooms.canRead(stored.roomId, caller.userId))
                throw ApiError::forbidden();
            // The caller can read the room that holds this id, so the conflict may be named
            // openly.
            throw ApiError::withCode(409, QStringLiteral("message_id_taken"));
        }
        return SendResult{std::move(stored), false};
    });
    // Announced only after the commit and only for a new row, so a retry does not broadcast the
    // message twice.
    if (result.created)
        emit m_events.messageStored(result.message);
    return result;
}

// With 10:00:00.000Z and 10:00:00.001Z taken in the room, a message sent at 10:00:00.000Z is
// stored at 10:00:00.002Z. A free time is returned exactly as given, without being parsed.
QString MessageService::freeSentAt(const QString& roomId, const QString& sentAt) const {
    const auto taken = [&](const QString& time) {
        return m_db
            .scalar(QStringLiteral("SELECT 1 FROM messages WHERE room_id = ? AND sent_at = ?"),
                    {roomId, time})
            .isValid();
    };
    if (!taken(sentAt))
        return sentAt;
    // Text that cannot be parsed has no next millisecond, so the search then starts from the
    // current time.
    QDateTime time = QDateTime::fromString(sentAt, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::currentDateTimeUtc();
    QString next;
    do {
        time = time.addMSecs(1);
        // Candidates are written in UTC with milliseconds, because times are compared as text and
        // only a uniform format sorts correctly.
        next = time.toUTC().toString(Qt::ISODateWithMs);
    } while (taken(next));
    return next;
}

std::optional<qint64> MessageService::storeNew(const MessageRecord& message,
                                               const QString& roomKind,
                                               const QStringList& liveDeviceIds) {
    // The answer and the broadcast show the message as stored before anyone got it ("sent");
    // the sender learns "received" right after, as its own acknowledgement.
    const QString storedStatus =
        liveDeviceIds.isEmpty() ? message.deliveryStatus : QStringLiteral("received");
    // Must run inside the caller's transaction: the row, the room's last message, the unread
    // counts and the queue entries belong together. The conflict clause turns a repeated id into
    // zero affected rows instead of an error.
    SqlRows insert = m_db.exec(
        QStringLiteral(
            "INSERT INTO messages (message_id, room_id, topic_id, sender_id, sender_device_id, "
            "ciphertext, sent_at, kind, delivery_status, reply_to_message_id, "
            "reply_to_sender_id, reply_to_kind, reply_to_ciphertext, reply_to_sent_at, "
            "forward_of_message_id, forward_of_sender_id, forward_of_kind, "
            "forward_of_ciphertext, forward_of_sent_at, stored_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (message_id) DO NOTHING"),
        {message.messageId,
         message.roomId,
         message.topicId,
         message.senderId,
         message.senderDeviceId,
         message.ciphertext,
         message.sentAt,
         message.kind,
         storedStatus,
         nullable(message.replyTo.messageId),
         nullable(message.replyTo.senderId),
         nullable(message.replyTo.kind),
         nullable(message.replyTo.ciphertext),
         nullable(message.replyTo.sentAt),
         nullable(message.forwardOf.messageId),
         nullable(message.forwardOf.senderId),
         nullable(message.forwardOf.kind),
         nullable(message.forwardOf.ciphertext),
         nullable(message.forwardOf.sentAt),
         nowIso()});
    // Has to come before lastInsertId, which says nothing about this message when no row was
    // inserted, and before the updates below, which would otherwise count a retry twice.
    if (insert.numRowsAffected() == 0)
        return std::nullopt;
    const qint64 seq = insert.lastInsertId();

    // The pointer moves only if the new message is not older than the current last one. A message
    // sent at 10:00 that arrives after one sent at 10:05 leaves it alone.
    m_db.exec(QStringLiteral("UPDATE rooms SET last_message_seq = ? WHERE room_id = ? AND "
                             "(last_message_seq IS NULL OR (SELECT sent_at FROM messages "
                             "WHERE seq = rooms.last_message_seq) <= ?)"),
              {seq, message.roomId, message.sentAt});
    // Members whose read mark is already at or past this time are not counted, nor is the sender.
    m_db.exec(QStringLiteral("UPDATE room_members SET unread_count = unread_count + 1 "
                             "WHERE room_id = ? AND user_id <> ? AND read_sent_at < ?"),
              {message.roomId, message.senderId, message.sentAt});
    // Wall posts reach followers as notifications, so they return before the offline queue is
    // filled.
    if (roomKind == QLatin1String("wall")) {
        m_notifications.notifyWallPost(message.senderId, message.roomId, message.messageId,
                                       wallPostPreview(message));
        return seq;
    }
    // Every other device of the other members gets it in its offline queue until received.
    m_db.exec(QStringLiteral("INSERT INTO offline_queue (device_id, message_seq) "
                             "SELECT d.device_id, ? FROM devices d JOIN room_members m "
                             "ON m.user_id = d.user_id WHERE m.room_id = ? AND m.user_id <> ? "
                             "AND m.role <> 'follower' "
                             "AND d.device_id NOT IN (SELECT value FROM json_each(?))"),
              {seq, message.roomId, message.senderId,
               QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(liveDeviceIds))
                                     .toJson(QJsonDocument::Compact))});
    // The live ids travel as one JSON array unpacked by json_each, so the statement has the same
    // number of parameters for any number of devices; an empty list becomes [] and excludes
    // nobody.
    return seq;
}

QList<MessageRecord> MessageService::history(const AuthUser& caller, const QString& roomId,
                                             const QString& before, int limit,
                                             const std::optional<QString>& topicId) const {
    m_rooms.requireReadable(roomId, caller.userId);
    QString sql = QStringLiteral("SELECT ") + MessageRecord::selectColumns() +
                  QStringLiteral(" FROM messages m LEFT JOIN users u ON u.user_id = m.sender_id "
                                 "WHERE m.room_id = ?");
    QVariantList values{roomId};
    // No topicId means messages of all topics, which differs from an empty or "general" one, which
    // selects only those stored with "".
    if (topicId) {
        sql += QStringLiteral(" AND m.topic_id = ?");
        values.append(normalizedTopic(*topicId));
    }
    // The bound is strict, so a client passes the oldest sentAt it holds and does not get that
    // message again. This loses nothing as long as freeSentAt keeps times distinct within a room.
    if (!before.isEmpty()) {
        sql += QStringLiteral(" AND m.sent_at < ?");
        values.append(before);
    }
    sql += QStringLiteral(" ORDER BY m.sent_at DESC, m.seq DESC LIMIT ?");
    values.append(limit);

    SqlRows query = m_db.exec(sql, values);
    QList<MessageRecord> page;
    // Rows arrive newest first so that LIMIT keeps the latest ones; prepending turns them round.
    // Of messages 1 to 5 with limit 2, the query yields 5, 4 and the page is 4, 5; asking before 4
    // then gives 2, 3.
    while (query.next())
        page.prepend(MessageRecord::fromRow(query));
    return page;
}

QString MessageService::edit(const AuthUser& caller, const QString& messageId,
                             const QString& ciphertext) {
    // Taken once, so that the row, the signal and the answer carry the same edit time.
    const QString editedAt = nowIso();
    const MessageRecord message = m_db.transaction([&] {
        MessageRecord own = requireOwn(caller, messageId);
        if (own.kind == QLatin1String("deleted"))
            throw messageDeleted();
        m_db.exec(QStringLiteral("UPDATE messages SET ciphertext = ?, edited_at = ? WHERE seq = ?"),
                  {ciphertext, editedAt, own.seq});
        // This copy was read before the update and still holds the old text, so only its ids are
        // used afterwards.
        return own;
    });
    emit m_events.messageEdited(message.roomId, message.messageId, ciphertext, editedAt);
    return editedAt;
}

// The row stays, blanked and marked, so its id remains taken: sending the same id again returns
// the deleted message instead of storing a new one. Removing a message twice succeeds and
// announces it again.
void MessageService::remove(const AuthUser& caller, const QString& messageId) {
    const MessageRecord message = m_db.transaction([&] {
        MessageRecord own = requireOwn(caller, messageId);
        m_db.exec(QStringLiteral("UPDATE messages SET kind = 'deleted', ciphertext = '' "
                                 "WHERE seq = ?"),
                  {own.seq});
        m_reactions.clearAll(own.seq);
        // Devices that have not fetched the message yet no longer find it in their queue.
        m_db.exec(QStringLiteral("DELETE FROM offline_queue WHERE message_seq = ?"), {own.seq});
        return own;
    });
    emit m_events.messageDeleted(message.roomId, message.messageId);
}

QJsonArray MessageService::setReaction(const AuthUser& caller, const QString& messageId,
                                       const QString& emoji) {
    // Trimming serves only to reject blank input; the emoji is passed on as it was sent.
    if (emoji.trimmed().isEmpty() || emoji.size() > kMaxEmojiLength)
        throw ApiError::badRequest();
    const MessageRecord message = requireReactable(caller, messageId);
    m_reactions.set(message.seq, caller.userId, emoji);
    emit m_events.reactionsChanged(message.roomId, message.messageId, message.seq);
    // Read after the change, so the summary already includes the caller's new reaction.
    return m_reactions.summaryJson(message.seq, caller.userId);
}

// Takes no emoji, since the reaction is identified by message and user alone.
QJsonArray MessageService::clearReaction(const AuthUser& caller, const QString& messageId) {
    const MessageRecord message = requireReactable(caller, messageId);
    m_reactions.clear(message.seq, caller.userId);
    emit m_events.reactionsChanged(message.roomId, message.messageId, message.seq);
    return m_reactions.summaryJson(message.seq, caller.userId);
}

// The LEFT JOIN still finds a message whose sender has no users row. The column list comes from
// selectColumns because fromRow depends on it.
std::optional<MessageRecord> MessageService::find(const QString& messageId) const {
    SqlRows query = m_db.exec(QStringLiteral("SELECT ") + MessageRecord::selectColumns() +
                                  QStringLiteral(" FROM messages m LEFT JOIN users u ON "
                                                 "u.user_id = m.sender_id WHERE m.message_id = ?"),
                              {messageId});
    if (!query.next())
        return std::nullopt;
    return MessageRecord::fromRow(query);
}

// Does no access check. send relies on that to load a row from a foreign room and then decides
// itself what the caller may learn.
MessageRecord MessageService::require(const QString& messageId) const {
    std::optional<MessageRecord> message = find(messageId);
    if (!message)
        throw ApiError::notFound(QStringLiteral("message_not_found"));
    return *message;
}

QJsonArray MessageService::restJson(const QList<MessageRecord>& messages, const QString& viewerId,
                                    bool withRoomId) const {
    // All seqs are gathered first so that the reactions come from one call for the whole list
    // instead of one per message. A message missing from the result gets an empty array.
    QList<qint64> seqs;
    for (const MessageRecord& message : messages)
        seqs.append(message.seq);
    const QHash<qint64, QJsonArray> reactions = m_reactions.summariesJson(seqs, viewerId);
    QJsonArray items;
    for (const MessageRecord& message : messages)
        items.append(message.toRestJson(reactions.value(message.seq), withRoomId));
    return items;
}

MessageRecord MessageService::requireReadable(const AuthUser& caller,
                                              const QString& messageId) const {
    std::optional<MessageRecord> message = find(messageId);
    if (!message || !m_rooms.canRead(message->roomId, caller.userId))
        throw ApiError::notFound(QStringLiteral("message_not_found"));
    // Returning *message alone would copy the record, as it is not a plain local variable; hence
    // the explicit move.
    return std::move(*message);
}

// Readability is checked first, so a message in an unreadable room gives 404, and 403 appears only
// for one the caller can see but did not write.
MessageRecord MessageService::requireOwn(const AuthUser& caller, const QString& messageId) const {
    MessageRecord message = requireReadable(caller, messageId);
    if (message.senderId != caller.userId)
        throw ApiError::forbidden();
    return message;
}

// Reading the room is enough to react; the caller need not be a poster or the author.
MessageRecord MessageService::requireReactable(const AuthUser& caller,
                                               const QString& messageId) const {
    MessageRecord message = requireReadable(caller, messageId);
    if (message.kind == QLatin1String("deleted"))
        throw messageDeleted();
    return message;
}

} // namespace zelk::server
