# Files of src/widgets, appended to the zelkcore target.
list(APPEND ZELK_QML_FILES
    widgets/AppScaffold.qml
    widgets/PrimaryButton.qml
    widgets/ChatAvatar.qml
    widgets/CircleIconButton.qml
    widgets/FloatingNotice.qml
    widgets/TintedSheet.qml
    widgets/SheetCloseButton.qml
    widgets/SheetTextField.qml
)
list(APPEND ZELK_SOURCES widgets/ContactAvatar.h widgets/ContactAvatar.cpp widgets/PictureNode.h)
list(APPEND ZELK_SOURCES widgets/DeliveryCheckIcon.h widgets/DeliveryCheckIcon.cpp widgets/LineIcon.h widgets/LineIcon.cpp)
list(APPEND ZELK_SOURCES widgets/VideoNoteProgressRing.h widgets/VideoNoteProgressRing.cpp widgets/RecordingWaveform.h widgets/RecordingWaveform.cpp)
list(APPEND ZELK_QML_FILES widgets/FormattedMessageText.qml)
list(APPEND ZELK_SOURCES widgets/InlineMarkup.h widgets/InlineMarkup.cpp widgets/MarkupScanner.h widgets/MarkupScanner.cpp widgets/FormattedTextBuilder.h widgets/FormattedTextBuilder.cpp)
# One message as the conversation and the wall draw it.
list(APPEND ZELK_SOURCES
    widgets/MessageFormat.h widgets/MessageFormat.cpp
    widgets/BubbleBackground.h widgets/BubbleBackground.cpp
)
list(APPEND ZELK_QML_FILES
    widgets/MessageBubble.qml
    widgets/ReferenceBlock.qml
    widgets/ReferenceAttachmentLabel.qml
    widgets/ReactionSummary.qml
    widgets/DeliveryStatusBadge.qml
    widgets/ProgressArc.qml
)
list(APPEND ZELK_QML_FILES widgets/IconToolButton.qml widgets/IconOutlinedButton.qml)
# Rounding without offscreen layers: round copies of avatars, corners over pictures and video.
list(APPEND ZELK_SOURCES
    widgets/RoundPicture.h widgets/RoundPicture.cpp
    widgets/RoundPictures.h widgets/RoundPictures.cpp
    widgets/RoundedCorners.h widgets/RoundedCorners.cpp
    widgets/SurfaceBelow.h widgets/SurfaceBelow.cpp
)
