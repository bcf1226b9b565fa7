# Files of src/widgets/attachments, appended to the zelkcore target.
# The rules attachment views share: where media comes from, their texts, saved file names
# and which audio plays from the service's converted copy.
list(APPEND ZELK_SOURCES
    widgets/attachments/MediaHref.h widgets/attachments/MediaHref.cpp
    widgets/attachments/AttachmentTexts.h widgets/attachments/AttachmentTexts.cpp
    widgets/attachments/SafeAttachmentFileName.h widgets/attachments/SafeAttachmentFileName.cpp
    widgets/attachments/AudioFormatRules.h widgets/attachments/AudioFormatRules.cpp
)
# The voice message player's state.
list(APPEND ZELK_SOURCES
    widgets/attachments/AudioAttachmentPlayer.h widgets/attachments/AudioAttachmentPlayer.cpp
)
# What the attachment views of QML use.
list(APPEND ZELK_SOURCES
    widgets/attachments/AttachmentFormat.h widgets/attachments/AttachmentFormat.cpp
    widgets/attachments/VideoNoteSource.h widgets/attachments/VideoNoteSource.cpp
    widgets/attachments/ImageSaver.h widgets/attachments/ImageSaver.cpp
)
# Pictures decoded at their shown size off the window's thread, held in a cache of bounded size.
list(APPEND ZELK_SOURCES
    widgets/attachments/CoverDecoding.h widgets/attachments/CoverDecoding.cpp
    widgets/attachments/PictureCache.h widgets/attachments/PictureCache.cpp
    widgets/attachments/CachedPicture.h widgets/attachments/CachedPicture.cpp
)
list(APPEND ZELK_QML_FILES
    widgets/attachments/AttachmentFallback.qml
    widgets/attachments/NetworkAttachmentImage.qml
    widgets/attachments/AttachmentPicture.qml
    widgets/attachments/RoundedClip.qml
    widgets/attachments/ImageAttachment.qml
    widgets/attachments/ImageAttachmentGrid.qml
    widgets/attachments/AttachmentMeta.qml
    widgets/attachments/GenericAttachment.qml
    widgets/attachments/AttachmentCaptions.qml
    widgets/attachments/AttachmentCollection.qml
    widgets/attachments/VideoAttachment.qml
    widgets/attachments/VideoNoteAttachment.qml
    widgets/attachments/AudioAttachment.qml
    widgets/attachments/ImagePreview.qml
    widgets/attachments/MessageAttachmentContent.qml
    widgets/attachments/ReferenceAttachmentPreview.qml
)
