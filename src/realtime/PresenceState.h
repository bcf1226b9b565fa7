#pragma once

#include <QString>

namespace zelk {

// Whether a member of the joined room is online, as announced by the service.
struct PresenceState {
    QString userId;
    bool isOnline = false;

    bool operator==(const PresenceState&) const = default;
};

} // namespace zelk
