#pragma once

#include "platform/PlatformChannels.h"

#include <functional>

// The receiver of the "zelk/notifications" channel: its one method, "setBadgeCount", takes a
// map {"count": 0..9999} and hands the number to `show`, which puts it on the application's
// icon (0 hides the badge). Any other call is refused with an exception, as is a failure of
// `show`; the app library logs it.
zelk::PlatformChannels::Handler badgeChannelHandler(std::function<void(int count)> show);
