# Files of src/features/calls, appended to the zelkcore target.
list(APPEND ZELK_QML_FILES
    features/calls/CallsScreen.qml
)
