#pragma once

#include "zelkcore.h"

#include <QUrl>

namespace zelk {

// The WebSocket address of the service: the base URL with "https" turned into "wss" and
// any other scheme into "ws", the path replaced by "/ws", host and port kept, no query.
// Room and token travel in the join frame, never in the address.
ZELKCORE_EXPORT QUrl realtimeEndpoint(const QUrl& baseUrl);

} // namespace zelk
