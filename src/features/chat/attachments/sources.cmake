# Files of src/features/chat/attachments, appended to the zelkcore target.
# Sending files in a conversation: picking, reading, uploading and the message that carries
# them.
list(APPEND ZELK_SOURCES
    features/chat/attachments/PendingAttachment.h features/chat/attachments/PendingAttachment.cpp
    features/chat/attachments/AttachmentErrorMessage.h
    features/chat/attachments/AttachmentErrorMessage.cpp
    features/chat/attachments/PickedFileReading.h features/chat/attachments/PickedFileReading.cpp
    features/chat/attachments/ChatAttachments.h features/chat/attachments/ChatAttachments.cpp
)
list(APPEND ZELK_QML_FILES features/chat/attachments/ConversationDropArea.qml)
