# Files of src/notifications, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    notifications/PushMessaging.h notifications/PushMessaging.cpp
    notifications/BackgroundPushHandler.h notifications/BackgroundPushHandler.cpp
)
list(APPEND ZELK_QML_FILES
    notifications/AppBadgeBridge.qml
)
