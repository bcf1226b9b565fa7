#include "models/MessageReference.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

MessageReference MessageReference::fromJson(const QJsonObject& object, const QString& prefix) {
    MessageReference reference;
    reference.messageId = json::string(object, prefix + "_message_id"_L1);
    reference.senderId = json::string(object, prefix + "_sender_id"_L1);
    reference.kind = json::string(object, prefix + "_kind"_L1, reference.kind);
    reference.ciphertext = json::string(object, prefix + "_ciphertext"_L1);
    reference.sentAt = json::string(object, prefix + "_sent_at"_L1);
    return reference;
}

MessageReference MessageReference::fromWsJson(const QJsonObject& object, const QString& prefix) {
    MessageReference reference;
    reference.messageId = json::string(object, prefix + "MessageId"_L1);
    reference.senderId = json::string(object, prefix + "SenderId"_L1);
    reference.kind = json::string(object, prefix + "Kind"_L1, reference.kind);
    reference.ciphertext = json::string(object, prefix + "Ciphertext"_L1);
    reference.sentAt = json::string(object, prefix + "SentAt"_L1);
    return reference;
}

void MessageReference::addTo(OrderedJsonObject& object, const QString& prefix) const {
    object.add(prefix + "MessageId"_L1, messageId)
        .add(prefix + "SenderId"_L1, senderId)
        .add(prefix + "Kind"_L1, kind)
        .add(prefix + "Ciphertext"_L1, ciphertext)
        .add(prefix + "SentAt"_L1, sentAt);
}

QJsonObject MessageReference::toJson(const QString& prefix) const {
    OrderedJsonObject object;
    addTo(object, prefix);
    return object.toObject();
}

std::optional<MessageAttachment> MessageReference::attachment() const {
    try {
        return MessageAttachment::fromCiphertext(ciphertext);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

} // namespace zelk
