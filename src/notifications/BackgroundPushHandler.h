#pragma once

#include "notifications/PushMessaging.h"
#include "zelkcore.h"

namespace zelk {

// Handles a push message that arrives while the app is in the background: makes sure the
// push client is initialised and nothing else. It never fails outward and touches no shared
// holder (it runs without them).
ZELKCORE_EXPORT QCoro::Task<> handleBackgroundPush(PushMessaging& push, RemoteMessage message);

} // namespace zelk
