#pragma once

#include "core/AppContext.h"
#include "platform/InMemoryAppLifecycle.h"
#include "platform/InMemoryAudioPlayer.h"
#include "platform/InMemoryAudioRecorder.h"
#include "platform/InMemoryCamera.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemoryDesktopNotifier.h"
#include "platform/InMemoryFilePicker.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"
#include "platform/InMemoryShareService.h"
#include "platform/InMemoryUrlOpener.h"

namespace zelk::test {

// Platform layers for a test: every facility in memory, the service at `serverUrl`, launched
// at the start screen. A test replaces a member where it needs a prepared one.
inline PlatformLayers inMemoryPlatform(const QUrl& serverUrl) {
    return {
        .secureStore = std::make_unique<InMemorySecureStore>(),
        .preferences = std::make_unique<InMemoryPreferences>(),
        .appLifecycle = std::make_unique<InMemoryAppLifecycle>(),
        .clipboard = std::make_unique<InMemoryClipboard>(),
        .urlOpener = std::make_unique<InMemoryUrlOpener>(),
        .desktopNotifier = std::make_unique<InMemoryDesktopNotifier>(),
        .filePicker = std::make_unique<InMemoryFilePicker>(),
        .audioPlayers = std::make_unique<InMemoryAudioPlayers>(),
        .shareService = std::make_unique<InMemoryShareService>(),
        .audioRecorders = std::make_unique<InMemoryAudioRecorders>(),
        .camera = std::make_unique<InMemoryCamera>(),
        .channels = nullptr,
        .serverUrl = serverUrl,
        .launchLocation = QStringLiteral("/"),
    };
}

} // namespace zelk::test
