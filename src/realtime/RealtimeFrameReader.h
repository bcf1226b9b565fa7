#pragma once

#include "realtime/RealtimeEvent.h"
#include "zelkcore.h"

#include <QStringView>

#include <optional>

namespace zelk {

// Reads one text frame of the service. Nothing for a frame to ignore: JSON that is not an
// object, an unknown `type`, a deletion or edit without a message id. Throws JsonError for
// text that is not JSON and for a member of the wrong type.
ZELKCORE_EXPORT std::optional<RealtimeEvent> readRealtimeFrame(QStringView text);

} // namespace zelk
