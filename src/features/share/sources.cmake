# Files of src/features/share, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    features/share/ShareRules.h features/share/ShareRules.cpp
    features/share/ShareSender.h features/share/ShareSender.cpp
    features/share/ShareTargetController.h features/share/ShareTargetController.cpp
)
list(APPEND ZELK_QML_FILES
    features/share/ShareTargetScreen.qml
    features/share/EmptyShare.qml
    features/share/SignedOutShare.qml
    features/share/ShareChooser.qml
    features/share/SharePreview.qml
    features/share/ShareContactList.qml
    features/share/ShareContactRow.qml
)
