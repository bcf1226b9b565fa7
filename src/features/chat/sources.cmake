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
