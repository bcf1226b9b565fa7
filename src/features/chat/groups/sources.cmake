# Files of src/features/chat/groups, appended to the zelkcore target.
# A group conversation's topics bar, and its sheet with the members and invitation link.
list(APPEND ZELK_SOURCES
    features/chat/groups/GroupInviteLink.h features/chat/groups/GroupInviteLink.cpp
    features/chat/groups/GroupTopicChips.h features/chat/groups/GroupTopicChips.cpp
    features/chat/groups/GroupInfoSheetController.h
    features/chat/groups/GroupInfoSheetController.cpp
)
list(APPEND ZELK_QML_FILES
    features/chat/groups/GroupTopicChip.qml
    features/chat/groups/NewTopicDialog.qml
    features/chat/groups/GroupTopicsBar.qml
    features/chat/groups/GroupAvatar.qml
    features/chat/groups/GroupMemberTile.qml
    features/chat/groups/GroupAboutField.qml
    features/chat/groups/GroupInfoSheet.qml
)
