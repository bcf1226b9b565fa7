#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QString>

#include <optional>

// Which messages of a group room belong to which topic. Only group rooms have topics; the
// general topic is the one of messages that carry none.
namespace zelk {

ZELKCORE_EXPORT bool isGroupRoomId(const QString& roomId);

// The id trimmed, or "general" when it is absent or blank.
ZELKCORE_EXPORT QString normalizeTopicId(const std::optional<QString>& topicId);

// Always true outside group rooms.
ZELKCORE_EXPORT bool isMessageInTopic(const ChatMessage& message, bool isGroupRoom,
                                      const QString& activeTopicId);

// The topic a history page is fetched for: none outside group rooms, else the active one
// ("general" when blank).
ZELKCORE_EXPORT std::optional<QString> topicIdForRequests(bool isGroupRoom,
                                                          const QString& activeTopicId);

// The topic an outgoing message carries: none outside group rooms and for the general topic.
ZELKCORE_EXPORT std::optional<QString> topicIdForOutgoing(bool isGroupRoom,
                                                          const QString& activeTopicId);

} // namespace zelk
