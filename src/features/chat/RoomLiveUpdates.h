#pragma once

#include "models/ChatMessage.h"
#include "realtime/DeliveryAck.h"
#include "realtime/MessageEditUpdate.h"
#include "realtime/MessageReactionsUpdate.h"
#include "realtime/QueuedMessage.h"

#include <QObject>

namespace zelk {

class ChatRoomController;

// Applies the room's live events to an open conversation: new messages and their echoes,
// acknowledgements, queueing notices, deletions, edits and reaction counts. Each event
// changes at most the one message it names; events for another room change nothing here
// (a message of another room or topic only reaches the inbox), and no status moves back.
// Presence and errors are the connection's own.
class RoomLiveUpdates : public QObject {
    Q_OBJECT
public:
    explicit RoomLiveUpdates(ChatRoomController& room);

private:
    void applyMessage(const ChatMessage& message);
    void applyAck(const DeliveryAck& ack);
    void applyQueued(const QueuedMessage& notice);
    void applyDeletion(const QString& messageId);
    void applyEdit(const MessageEditUpdate& update);
    void applyReactions(const MessageReactionsUpdate& update);
    // The message gets `status` (never a lower one) and is settled.
    bool settle(const QString& messageId, const QString& status);

    ChatRoomController& m_room;
};

} // namespace zelk
