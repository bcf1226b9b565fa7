#pragma once

#include "zelkcore.h"

#include <QString>

// How the conversation treats a failed join: a transient failure (a time-out, a closed or
// broken connection) is not worth a notice, while a refusal by the service is.
namespace zelk {

// `transport`: the failure came from the WebSocket connection itself.
ZELKCORE_EXPORT bool isTransientRealtimeError(const QString& text, bool transport = false);

// The notice under the list is about the realtime connection, so joining the room or a
// later quiet failure removes it.
ZELKCORE_EXPORT bool isRealtimeUiError(const QString& text);

} // namespace zelk
