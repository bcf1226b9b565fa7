# Files of src/widgets, appended to the zelkcore target.
list(APPEND ZELK_QML_FILES
    widgets/AppScaffold.qml
    widgets/PrimaryButton.qml
)
list(APPEND ZELK_SOURCES widgets/DeliveryCheckIcon.h widgets/DeliveryCheckIcon.cpp widgets/LineIcon.h widgets/LineIcon.cpp)
list(APPEND ZELK_SOURCES widgets/VideoNoteProgressRing.h widgets/VideoNoteProgressRing.cpp widgets/RecordingWaveform.h widgets/RecordingWaveform.cpp)
