# Files of src/platform, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    platform/SecureStore.h
    platform/KeychainSecureStore.h platform/KeychainSecureStore.cpp
    platform/InMemorySecureStore.h platform/InMemorySecureStore.cpp
    platform/Preferences.h
    platform/SettingsPreferences.h platform/SettingsPreferences.cpp
    platform/InMemoryPreferences.h platform/InMemoryPreferences.cpp
    platform/AppLifecycle.h platform/AppLifecycle.cpp
    platform/WindowAppLifecycle.h platform/WindowAppLifecycle.cpp
    platform/InMemoryAppLifecycle.h
    platform/Clipboard.h
    platform/SystemClipboard.h platform/SystemClipboard.cpp
    platform/InMemoryClipboard.h platform/InMemoryClipboard.cpp
    platform/UrlOpener.h platform/UrlOpener.cpp
    platform/DesktopUrlOpener.h platform/DesktopUrlOpener.cpp
    platform/InMemoryUrlOpener.h
    platform/WindowPlacement.h platform/WindowPlacement.cpp
    platform/RememberedWindowGeometry.h platform/RememberedWindowGeometry.cpp
    platform/RememberedPaneWidth.h platform/RememberedPaneWidth.cpp
    platform/PlatformChannels.h platform/PlatformChannels.cpp
    platform/MediaCaptureFailure.h
    platform/AudioRecorder.h
    platform/QtAudioRecorder.h platform/QtAudioRecorder.cpp
    platform/InputLevelMeter.h platform/InputLevelMeter.cpp
    platform/InMemoryAudioRecorder.h platform/InMemoryAudioRecorder.cpp
    platform/InMemoryStep.h platform/InMemoryStep.cpp
    platform/DeviceEvents.h platform/DeviceEvents.cpp
    platform/RecordedFile.h
    platform/Camera.h
    platform/QtCamera.h platform/QtCamera.cpp
    platform/InMemoryCamera.h platform/InMemoryCamera.cpp
    platform/DesktopNotifier.h
    platform/InMemoryDesktopNotifier.h
    platform/FilePicker.h platform/QuickFileDialogs.h platform/QuickFileDialogs.cpp
    platform/InMemoryFilePicker.h
    platform/AudioPlayer.h platform/QtAudioPlayer.h platform/QtAudioPlayer.cpp
    platform/InMemoryAudioPlayer.h
    platform/ShareService.h platform/ShareService.cpp
    platform/InMemoryShareService.h
    platform/LocalShareService.h platform/LocalShareService.cpp
)
# Desktop notices: the freedesktop.org service on Linux; none of the app's own elsewhere.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(APPEND ZELK_SOURCES platform/FreedesktopNotifier.h platform/FreedesktopNotifier.cpp)
else()
    list(APPEND ZELK_SOURCES platform/NoDesktopNotifier.cpp)
endif()
