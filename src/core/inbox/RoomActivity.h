#pragma once

#include <QString>

namespace zelk {

// The latest message of one room that the app itself has seen, sent or received, ahead of
// what the service's contact list says.
struct RoomActivity {
    QString messageId;
    QString preview;
    QString sentAt;
    QString senderId;
    QString deliveryStatus;

    RoomActivity copyWith(const QString& newDeliveryStatus) const {
        RoomActivity copy = *this;
        copy.deliveryStatus = newDeliveryStatus;
        return copy;
    }

    bool operator==(const RoomActivity&) const = default;
};

} // namespace zelk
