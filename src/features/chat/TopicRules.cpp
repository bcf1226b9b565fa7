/*
 * Decides by plain functions of a room id and topic ids which topic a message belongs to and which
 * one a request or send names.
 */
#include "features/chat/TopicRules.h"

namespace zelk {

using namespace Qt::StringLiterals;

namespace {
const QString generalTopic = u"general"_s;
}

bool isGroupRoomId(const QString& roomId) {
    return roomId.startsWith("group_"_L1);
}

QString normalizeTopicId(const std::optional<QString>& topicId) {
    const QString trimmed = topicId.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? generalTopic : trimmed;
}

bool isMessageInTopic(const ChatMessage& message, bool isGroupRoom, const QString& activeTopicId) {
    // Both sides are normalised, so a message without a topic matches an active topic of "" as
    // well as "general".
    return !isGroupRoom || normalizeTopicId(message.topicId) == normalizeTopicId(activeTopicId);
}

std::optional<QString> topicIdForRequests(bool isGroupRoom, const QString& activeTopicId) {
    if (!isGroupRoom)
        return std::nullopt;
    return activeTopicId.isEmpty() ? generalTopic : activeTopicId;
}

std::optional<QString> topicIdForOutgoing(bool isGroupRoom, const QString& activeTopicId) {
    const QString trimmed = activeTopicId.trimmed();
    // An active " work " is sent as "work", while "general" is sent as no topic at all.
    if (!isGroupRoom || trimmed.isEmpty() || trimmed == generalTopic)
        return std::nullopt;
    return trimmed;
}

} // namespace zelk
