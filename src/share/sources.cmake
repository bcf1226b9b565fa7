# Files of src/share, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    share/SharedItem.h
    share/PendingShare.h share/PendingShare.cpp
    share/PendingShareController.h share/PendingShareController.cpp
    share/SharedArguments.h share/SharedArguments.cpp
    share/SharedItemsMessage.h share/SharedItemsMessage.cpp
    share/SharedIntentController.h share/SharedIntentController.cpp
)
list(APPEND ZELK_QML_FILES share/SharedIntentBridge.qml share/InboxDropArea.qml)
