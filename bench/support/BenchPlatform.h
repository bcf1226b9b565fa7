#pragma once

#include "core/AppContext.h"
#include "platform/InMemoryAppLifecycle.h"
#include "platform/InMemoryAudioRecorder.h"
#include "platform/InMemoryCamera.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"
#include "platform/InMemoryUrlOpener.h"

#include <QUrl>

namespace zelk::bench {

// The platform of a benchmark: stores, clipboard and devices in memory, and no dialogs,
// players, notices or shared items, whose work is not what the benchmarks measure.
inline PlatformLayers benchPlatform(const QUrl& serverUrl) {
    return PlatformLayers{
        .secureStore = std::make_unique<InMemorySecureStore>(),
        .preferences = std::make_unique<InMemoryPreferences>(),
        .appLifecycle = std::make_unique<InMemoryAppLifecycle>(),
        .clipboard = std::make_unique<InMemoryClipboard>(),
        .urlOpener = std::make_unique<InMemoryUrlOpener>(),
        .desktopNotifier = nullptr,
        .filePicker = nullptr,
        .audioPlayers = nullptr,
        .shareService = nullptr,
        .audioRecorders = std::make_unique<InMemoryAudioRecorders>(),
        .camera = std::make_unique<InMemoryCamera>(),
        .channels = nullptr,
        .serverUrl = serverUrl,
        .launchLocation = QStringLiteral("/"),
    };
}

} // namespace zelk::bench
