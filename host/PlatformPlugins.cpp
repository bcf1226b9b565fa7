#include "PlatformPlugins.h"

#include "platform/PlatformChannels.h"

void registerPlatformPlugins(zelk::PlatformChannels& channels) {
    // Desktop Qt reaches the credential store, preferences, media and pickers through the
    // app library's own platform layers; only native receivers such as the dock badge
    // ("zelk/notifications") belong on these channels, and none is registered yet.
    Q_UNUSED(channels);
}
