/*
 * Keeps two separate records of delivery: queue rows per device, and one status per message for
 * its sender. Acknowledging a message or reading a room removes queue rows of the calling device
 * and may raise the status, while requeueMissed puts rows back. Status changes made by acknowledge
 * and markRoomRead are written by storeStatus inside a transaction and announced through
 * MessageEvents after it, so listeners do not hear of a change that was rolled back.
 */
#include "services/DeliveryService.h"

#include "http/ApiError.h"
#include "services/MessageEvents.h"
#include "services/MessageService.h"
#include "services/RoomService.h"
#include "storage/Database.h"

namespace zelk::server {

DeliveryService::DeliveryService(Database& db, RoomService& rooms, MessageService& messages,
                                 MessageEvents& events)
    : m_db(db)
    , m_rooms(rooms)
    , m_messages(messages)
    , m_events(events) {}

// Reading the queue removes nothing; rows leave it through acknowledge or markRoomRead. The join
// on room_members hides messages of rooms the caller no longer belongs to, and the left join on
// users keeps those whose sender has no user row.
QList<MessageRecord> DeliveryService::offlineQueue(const AuthUser& caller, int limit) const {
    SqlRows query = m_db.exec(
        QStringLiteral("SELECT ") + MessageRecord::selectColumns() +
            QStringLiteral(" FROM offline_queue q JOIN messages m ON m.seq = q.message_seq "
                           "LEFT JOIN users u ON u.user_id = m.sender_id "
                           "JOIN room_members rm ON rm.room_id = m.room_id AND rm.user_id = ? "
                           "WHERE q.device_id = ? ORDER BY q.message_seq LIMIT ?"),
        {caller.userId, caller.deviceId, limit});
    QList<MessageRecord> messages;
    while (query.next())
        messages.append(MessageRecord::fromRow(query));
    return messages;
}

void DeliveryService::acknowledge(const AuthUser& caller, const QString& messageId,
                                  const QString& status) {
    if (status != QLatin1String("received") && status != QLatin1String("displayed"))
        throw ApiError::badRequest();
    const MessageRecord message = m_messages.requireReadable(caller, messageId);
    // Both statuses clear the row for this device only, and repeating the call finds nothing to
    // delete.
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("DELETE FROM offline_queue WHERE device_id = ? AND "
                                 "message_seq = ?"),
                  {caller.deviceId, message.seq});
    });
    // A sender's own other device may acknowledge the message too, but that must not make it look
    // received by someone else.
    if (message.senderId != caller.userId)
        raiseStatus(message, status);
}

void DeliveryService::requeueMissed(const MessageRecord& message, const QStringList& deviceIds,
                                    bool receivedElsewhere) {
    m_db.transaction([&] {
        for (const QString& deviceId : deviceIds) {
            m_db.exec(QStringLiteral("INSERT OR IGNORE INTO offline_queue (device_id, "
                                     "message_seq) VALUES (?, ?)"),
                      {deviceId, message.seq});
        }
        // The condition tests the stored status, not the passed record, which may be older. A
        // message already displayed keeps that status.
        if (!receivedElsewhere) {
            m_db.exec(QStringLiteral("UPDATE messages SET delivery_status = 'sent' WHERE seq = ? "
                                     "AND delivery_status = 'received'"),
                      {message.seq});
        }
    });
}

void DeliveryService::markRoomRead(const AuthUser& caller, const QString& roomId) {
    const Room room = m_rooms.requireReadable(roomId, caller.userId);
    QList<MessageRecord> seen;
    m_db.transaction([&] {
        // In a room without a last message the subquery finds nothing and the read mark becomes an
        // empty text.
        m_db.exec(QStringLiteral("UPDATE room_members SET unread_count = 0, read_sent_at = "
                                 "COALESCE((SELECT m.sent_at FROM rooms r JOIN messages m "
                                 "ON m.seq = r.last_message_seq WHERE r.room_id = ?), '') "
                                 "WHERE room_id = ? AND user_id = ?"),
                  {roomId, roomId, caller.userId});
        m_db.exec(QStringLiteral("DELETE FROM offline_queue WHERE device_id = ? AND message_seq "
                                 "IN (SELECT seq FROM messages WHERE room_id = ?)"),
                  {caller.deviceId, roomId});
        // This leaves only the lambda: the two changes above still stand, and seen stays empty, so
        // nothing is announced for a wall.
        if (room.kind == QLatin1String("wall"))
            return;
        SqlRows unseen = m_db.exec(
            QStringLiteral("SELECT message_id FROM messages WHERE room_id = ? AND sender_id <> ? "
                           "AND delivery_status <> 'displayed' AND kind <> 'deleted'"),
            {roomId, caller.userId});
        // The records are collected before any update, because storeStatus changes the very column
        // this open query filters on.
        while (unseen.next())
            seen.append(m_messages.require(unseen.value(0).toString()));
        for (const MessageRecord& message : seen)
            storeStatus(message, QStringLiteral("displayed"));
    });
    for (const MessageRecord& message : seen)
        announceStatus(message, QStringLiteral("displayed"));
}

void DeliveryService::raiseStatus(const MessageRecord& message, const QString& status) {
    // An equal rank stops here too, so a second device reporting "received" announces nothing. A
    // late "received" (2) after "displayed" (3) is dropped as well.
    if (deliveryRank(status) <= deliveryRank(message.deliveryStatus))
        return;
    m_db.transaction([&] { storeStatus(message, status); });
    announceStatus(message, status);
}

// Writes without comparing ranks, so callers must make sure the status rises: raiseStatus checks
// it, and markRoomRead selects only messages not yet displayed.
void DeliveryService::storeStatus(const MessageRecord& message, const QString& status) {
    m_db.exec(QStringLiteral("UPDATE messages SET delivery_status = ? WHERE seq = ?"),
              {status, message.seq});
}

void DeliveryService::announceStatus(const MessageRecord& message, const QString& status) {
    emit m_events.deliveryStatusChanged(message.roomId, message.messageId, message.senderId,
                                        status);
}

} // namespace zelk::server
