# Files of src/share, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    share/SharedItem.h
    share/PendingShare.h share/PendingShare.cpp
    share/PendingShareController.h share/PendingShareController.cpp
)
# The app-wide receiver of shared items; it passes its content through for now.
list(APPEND ZELK_QML_FILES share/SharedIntentBridge.qml)
