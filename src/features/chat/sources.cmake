# Files of src/features/chat, appended to the zelkcore target.
# The rules of an open conversation.
list(APPEND ZELK_SOURCES
    features/chat/TopicRules.h features/chat/TopicRules.cpp
    features/chat/BotRules.h features/chat/BotRules.cpp
    features/chat/LiveMergeRules.h features/chat/LiveMergeRules.cpp
    features/chat/RealtimeErrorRules.h features/chat/RealtimeErrorRules.cpp
    features/chat/OutgoingMessages.h features/chat/OutgoingMessages.cpp
)
# The messages of a conversation or a wall, for a bottom-to-top list.
list(APPEND ZELK_SOURCES
    features/chat/ChatMessageListModel.h features/chat/ChatMessageListModel.cpp
)
# The open conversation and its concerns.
list(APPEND ZELK_SOURCES
    features/chat/ChatFailureText.h features/chat/ChatFailureText.cpp
    features/chat/ChatComposer.h features/chat/ChatComposer.cpp
    features/chat/DraftFiles.h features/chat/DraftFiles.cpp
    features/chat/ComposerDrafts.h features/chat/ComposerDrafts.cpp
    features/chat/RoomKindRules.h features/chat/RoomKindRules.cpp
    features/chat/RoomConnection.h features/chat/RoomConnection.cpp
    features/chat/RoomLiveUpdates.h features/chat/RoomLiveUpdates.cpp
    features/chat/MessageOperations.h features/chat/MessageOperations.cpp
    features/chat/ChatRoomController.h features/chat/ChatRoomController.cpp
    features/chat/OpenConversation.h features/chat/OpenConversation.cpp
)
# Voice messages and video notes.
list(APPEND ZELK_SOURCES
    features/chat/RecordingLinks.h
    features/chat/RecordingRules.h features/chat/RecordingRules.cpp
    features/chat/RecordingFiles.h features/chat/RecordingFiles.cpp
    features/chat/VoiceNoteFormat.h
    features/chat/VoiceNoteRecorder.h features/chat/VoiceNoteRecorder.cpp
    features/chat/VideoNoteDraft.h features/chat/VideoNoteDraft.cpp
    features/chat/VideoNoteRecorder.h features/chat/VideoNoteRecorder.cpp
    features/chat/ChatRecorder.h features/chat/ChatRecorder.cpp
    features/chat/RoomRecordingLinks.h features/chat/RoomRecordingLinks.cpp
)
# The composer's recording row and the video-note panel.
list(APPEND ZELK_QML_FILES
    features/chat/RecordingRow.qml
    features/chat/InlineVideoNotePanel.qml
    features/chat/InlineVideoAction.qml
)
# Forwarding a message into another conversation.
list(APPEND ZELK_QML_FILES
    features/chat/ForwardPicker.qml
    features/chat/ForwardPickerSheet.qml
    features/chat/ForwardTargetRow.qml
)
# The conversation screen: header, list texts, message actions and links.
list(APPEND ZELK_SOURCES
    features/chat/ChatScreenRules.h features/chat/ChatScreenRules.cpp
    features/chat/ChatRoomText.h features/chat/ChatRoomText.cpp
    features/chat/ChatRoomHeader.h features/chat/ChatRoomHeader.cpp
    features/chat/MessageActions.h features/chat/MessageActions.cpp
)
list(APPEND ZELK_QML_FILES
    features/chat/ChatRoomScreen.qml
    features/chat/ChatRoomHeaderBar.qml
    features/chat/ChatMessageList.qml
    features/chat/ChatMessageRow.qml
    features/chat/ChatDayDivider.qml
    features/chat/BackSwipe.qml
    features/chat/MessageActionsSheet.qml
    features/chat/DeleteMessageDialog.qml
    features/chat/ChatComposerView.qml
    features/chat/ComposerActionSlot.qml
    features/chat/ComposerActionButton.qml
    features/chat/ComposerReferencePreview.qml
    features/chat/EmojiStrip.qml
)
