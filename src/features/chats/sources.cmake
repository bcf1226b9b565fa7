# Files of src/features/chats, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    features/chats/OpenContactErrorMessage.h features/chats/OpenContactErrorMessage.cpp
    features/chats/NewContactController.h features/chats/NewContactController.cpp
    features/chats/ChatsController.h features/chats/ChatsController.cpp
)
list(APPEND ZELK_QML_FILES
    features/chats/ChatsScreen.qml
    features/chats/LightChatTile.qml
    features/chats/UnreadBadge.qml
    features/chats/LastMessageStatusIcon.qml
    features/chats/ChatsBottomNav.qml
    features/chats/BottomNavItem.qml
)
# The create-group and notifications sheets.
list(APPEND ZELK_SOURCES
    features/chats/GroupCandidates.h features/chats/GroupCandidates.cpp
    features/chats/GroupCandidateListModel.h features/chats/GroupCandidateListModel.cpp
    features/chats/CreateGroupController.h features/chats/CreateGroupController.cpp
    features/chats/NotificationSheetText.h features/chats/NotificationSheetText.cpp
    features/chats/SheetPalette.h features/chats/SheetPalette.cpp
    features/chats/NotificationListModel.h features/chats/NotificationListModel.cpp
    features/chats/NotificationsSheetController.h features/chats/NotificationsSheetController.cpp
)
list(APPEND ZELK_QML_FILES
    features/chats/GroupCandidateRow.qml
    features/chats/CreateGroupSheet.qml
    features/chats/NotificationCard.qml
    features/chats/NotificationsSheet.qml
)
