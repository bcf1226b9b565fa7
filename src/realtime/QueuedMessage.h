#pragma once

#include <QString>

namespace zelk {

// The service stored a message but no other member is connected to the room right now.
struct QueuedMessage {
    QString roomId;
    QString messageId;

    bool operator==(const QueuedMessage&) const = default;
};

} // namespace zelk
