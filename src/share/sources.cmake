# Files of src/share, appended to the zelkcore target.
# The app-wide receiver of shared items; it passes its content through for now.
list(APPEND ZELK_QML_FILES share/SharedIntentBridge.qml)
