#pragma once

namespace zelk {
class PlatformChannels;
}

// Registers the host's platform plug-ins on the channels the app library calls by name.
void registerPlatformPlugins(zelk::PlatformChannels& channels);
