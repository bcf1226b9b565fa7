#pragma once

#include "models/ChatMessage.h"
#include "realtime/DeliveryAck.h"
#include "realtime/MessageEditUpdate.h"
#include "realtime/MessageReactionsUpdate.h"
#include "realtime/PresenceState.h"
#include "realtime/QueuedMessage.h"

#include <QString>

#include <optional>
#include <variant>

namespace zelk {

// The service confirmed the join; a direct room also names the other person's presence.
struct JoinedEvent {
    std::optional<PresenceState> presence;
};

struct MessageDeletedEvent {
    QString messageId;
};

// An "error" frame: the service's error code.
struct ServiceErrorEvent {
    QString error;
};

// One readable frame of the service, by its `type`.
using RealtimeEvent =
    std::variant<JoinedEvent, ChatMessage, DeliveryAck, PresenceState, QueuedMessage,
                 MessageDeletedEvent, MessageEditUpdate, MessageReactionsUpdate, ServiceErrorEvent>;

} // namespace zelk
