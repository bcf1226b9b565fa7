#pragma once

#include "core/Session.h"
#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QString>

#include <optional>

// The local copies of what the user sends, built before anything goes over the network.
namespace zelk {

// Where a message goes and what the room makes of it.
struct OutgoingTarget {
    QString roomId;
    bool isBotRoom = false;
    std::optional<QString> topicId = std::nullopt;
};

// A text message: pending until the service answers, except in a bot room where it starts
// settled as "displayed". `text` is sent trimmed.
ZELKCORE_EXPORT ChatMessage buildTextMessage(const Session& session, const OutgoingTarget& target,
                                             const QString& text,
                                             const std::optional<MessageReference>& replyTo);

// A forward of `reference`; it always goes over HTTP, so it is never shown as pending.
ZELKCORE_EXPORT ChatMessage buildForwardMessage(const Session& session,
                                                const OutgoingTarget& target,
                                                const MessageReference& reference);

// The compact copy a reply quotes or a forward carries.
ZELKCORE_EXPORT MessageReference toReference(const ChatMessage& message);

} // namespace zelk
