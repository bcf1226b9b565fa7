# Files of src/notifications, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    notifications/PushMessaging.h notifications/PushMessaging.cpp
    notifications/BackgroundPushHandler.h notifications/BackgroundPushHandler.cpp
    notifications/PushNotificationsService.h notifications/PushNotificationsService.cpp
    notifications/AppBadgeController.h notifications/AppBadgeController.cpp
    notifications/NewMessageNotifier.h notifications/NewMessageNotifier.cpp
)
list(APPEND ZELK_QML_FILES
    notifications/AppBadgeBridge.qml
)
