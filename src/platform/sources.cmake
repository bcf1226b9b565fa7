# Files of src/platform, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    platform/SecureStore.h
    platform/KeychainSecureStore.h platform/KeychainSecureStore.cpp
    platform/InMemorySecureStore.h platform/InMemorySecureStore.cpp
    platform/Preferences.h
    platform/SettingsPreferences.h platform/SettingsPreferences.cpp
    platform/InMemoryPreferences.h platform/InMemoryPreferences.cpp
    platform/PlatformChannels.h platform/PlatformChannels.cpp
)
