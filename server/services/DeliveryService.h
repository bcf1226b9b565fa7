#pragma once

#include "http/ApiRequest.h"
#include "services/MessageRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zelk::server {

class Database;
class MessageEvents;
class MessageService;
class RoomService;

// Who has received and seen what: the per-device offline queue, acknowledgements, read marks,
// and the delivery status the sender sees ("sent" → "received" → "displayed", never back).
class DeliveryService {
public:
    DeliveryService(Database& db, RoomService& rooms, MessageService& messages,
                    MessageEvents& events);

    // Messages from others in the caller's rooms not yet received by the caller's device,
    // oldest first.
    QList<MessageRecord> offlineQueue(const AuthUser& caller, int limit) const;
    // status: "received" or "displayed"; anything else is bad_request. The realtime side calls
    // it with "received" for each device that got the message over its socket.
    void acknowledge(const AuthUser& caller, const QString& messageId, const QString& status);
    // Devices that were counted as live when a message was stored but lost their connection
    // before its frame went out: the message goes back into their offline queues, and back to
    // "sent" when no other device got it.
    void requeueMissed(const MessageRecord& message, const QStringList& deviceIds,
                       bool receivedElsewhere);
    // The caller's read mark moves to the room's newest message; the others' messages there
    // count as displayed.
    void markRoomRead(const AuthUser& caller, const QString& roomId);

private:
    // Raises the message's status when status ranks higher; announces the change.
    void raiseStatus(const MessageRecord& message, const QString& status);
    void storeStatus(const MessageRecord& message, const QString& status);
    void announceStatus(const MessageRecord& message, const QString& status);

    Database& m_db;
    RoomService& m_rooms;
    MessageService& m_messages;
    MessageEvents& m_events;
};

} // namespace zelk::server
