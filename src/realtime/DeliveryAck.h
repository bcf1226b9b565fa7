#pragma once

#include <QString>

namespace zelk {

// The service's acknowledgement of a message: its id and the delivery status it reached.
struct DeliveryAck {
    QString messageId;
    QString status;

    bool operator==(const DeliveryAck&) const = default;
};

} // namespace zelk
