# Files of src/widgets/attachments, appended to the zelkcore target.
# The rules attachment views share: where media comes from, their texts, saved file names
# and which audio plays from the service's converted copy.
list(APPEND ZELK_SOURCES
    widgets/attachments/MediaHref.h widgets/attachments/MediaHref.cpp
    widgets/attachments/AttachmentTexts.h widgets/attachments/AttachmentTexts.cpp
    widgets/attachments/SafeAttachmentFileName.h widgets/attachments/SafeAttachmentFileName.cpp
    widgets/attachments/AudioFormatRules.h widgets/attachments/AudioFormatRules.cpp
)
