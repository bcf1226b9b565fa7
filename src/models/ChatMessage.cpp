/*
 * Converts chat messages between their two JSON forms and the value type, and derives what the
 * views need from them. History entries come in through fromJson and live events through
 * fromWsJson; both share the helpers for references and reactions. toJson writes the camelCase
 * form only. Attachments are not stored: they are parsed out of `ciphertext` on request, so they
 * follow a text replaced through copyWith.
 */
#include "models/ChatMessage.h"

#include "models/JsonReading.h"
#include "models/VariantList.h"

#include <QDateTime>
#include <QJsonArray>

#include <chrono>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// A reference is read only when its id member is a non-empty string.
template <typename Read>
std::optional<MessageReference> readReference(const QJsonObject& object, const QString& idKey,
                                              const QString& prefix, Read read) {
    if (json::string(object, idKey).isEmpty())
        return std::nullopt;
    // The reference's members lie flat in the message object, told apart by `prefix`, so the whole
    // object is passed on.
    return read(object, prefix);
}

// The camelCase member, else its snake_case spelling.
std::optional<QString> eitherString(const QJsonObject& object, const QString& camelKey,
                                    const QString& snakeKey) {
    // The snake_case member is looked at only when the camelCase one yields no value.
    if (auto value = json::optionalString(object, camelKey))
        return value;
    return json::optionalString(object, snakeKey);
}

// An absent value leaves its key out instead of writing null.
void addIfPresent(QJsonObject& object, const QString& key, const std::optional<QString>& value) {
    if (value)
        object.insert(key, *value);
}

} // namespace

// The pending and error flags keep their false defaults, so a message read from JSON never looks
// like one being sent.
ChatMessage ChatMessage::fromJson(const QJsonObject& object, const QString& roomId) {
    ChatMessage message;
    message.messageId = json::string(object, u"message_id"_s);
    message.roomId = roomId;
    message.senderId = json::string(object, u"sender_id"_s);
    message.senderDeviceId = json::string(object, u"sender_device_id"_s);
    message.senderDisplayName = json::optionalString(object, u"sender_display_name"_s);
    message.senderAvatarUrl = json::optionalString(object, u"sender_avatar_url"_s);
    message.ciphertext = json::string(object, u"ciphertext"_s);
    message.sentAt = json::string(object, u"sent_at"_s);
    // The member's initial value doubles as the fallback: a missing kind stays "text", a missing
    // delivery status stays "sent".
    message.kind = json::string(object, u"kind"_s, message.kind);
    message.deliveryStatus = json::string(object, u"delivery_status"_s, message.deliveryStatus);
    message.editedAt = json::optionalString(object, u"edited_at"_s);
    message.topicId = json::optionalString(object, u"topic_id"_s);
    message.replyTo =
        readReference(object, u"reply_to_message_id"_s, u"reply_to"_s, &MessageReference::fromJson);
    message.forwardOf = readReference(object, u"forward_of_message_id"_s, u"forward_of"_s,
                                      &MessageReference::fromJson);
    message.reactions = parseReactions(object.value(u"reactions"_s));
    return message;
}

// Unlike fromJson it takes the room from the object itself. Only the sender's name and avatar and
// the edit time are accepted in both spellings.
ChatMessage ChatMessage::fromWsJson(const QJsonObject& object) {
    ChatMessage message;
    message.messageId = json::string(object, u"messageId"_s);
    message.roomId = json::string(object, u"roomId"_s);
    message.senderId = json::string(object, u"senderId"_s);
    message.senderDeviceId = json::string(object, u"senderDeviceId"_s);
    message.senderDisplayName =
        eitherString(object, u"senderDisplayName"_s, u"sender_display_name"_s);
    message.senderAvatarUrl = eitherString(object, u"senderAvatarUrl"_s, u"sender_avatar_url"_s);
    message.ciphertext = json::string(object, u"ciphertext"_s);
    message.sentAt = json::string(object, u"sentAt"_s);
    message.kind = json::string(object, u"kind"_s, message.kind);
    message.deliveryStatus = json::string(object, u"deliveryStatus"_s, message.deliveryStatus);
    message.editedAt = eitherString(object, u"editedAt"_s, u"edited_at"_s);
    message.topicId = json::optionalString(object, u"topicId"_s);
    message.replyTo =
        readReference(object, u"replyToMessageId"_s, u"replyTo"_s, &MessageReference::fromWsJson);
    message.forwardOf = readReference(object, u"forwardOfMessageId"_s, u"forwardOf"_s,
                                      &MessageReference::fromWsJson);
    message.reactions = parseReactions(object.value(u"reactions"_s));
    return message;
}

QJsonObject ChatMessage::toJson() const {
    QJsonObject object{
        {u"messageId"_s, messageId},
        {u"roomId"_s, roomId},
        {u"senderId"_s, senderId},
        {u"senderDeviceId"_s, senderDeviceId},
        {u"ciphertext"_s, ciphertext},
        {u"sentAt"_s, sentAt},
        {u"kind"_s, kind},
        {u"deliveryStatus"_s, deliveryStatus},
    };
    addIfPresent(object, u"senderDisplayName"_s, senderDisplayName);
    addIfPresent(object, u"senderAvatarUrl"_s, senderAvatarUrl);
    addIfPresent(object, u"editedAt"_s, editedAt);
    addIfPresent(object, u"topicId"_s, topicId);
    for (const auto& [reference, prefix] :
         {std::pair{replyTo, u"replyTo"_s}, std::pair{forwardOf, u"forwardOf"_s}}) {
        // The reference's members are merged into the message object itself, not nested, because
        // readReference looks for them there.
        if (reference) {
            const QJsonObject members = reference->toJson(prefix);
            for (auto it = members.begin(); it != members.end(); ++it)
                object.insert(it.key(), it.value());
        }
    }
    QJsonArray reactionArray;
    for (const MessageReaction& reaction : reactions)
        reactionArray.append(reaction.toJson());
    // Written even when empty, unlike the optional members above.
    object.insert(u"reactions"_s, reactionArray);
    return object;
}

// Ids, sender, times of sending, topic and references are always carried over, since Patch has no
// fields for them.
ChatMessage ChatMessage::copyWith(const Patch& patch) const {
    ChatMessage copy = *this;
    copy.ciphertext = patch.ciphertext.value_or(ciphertext);
    copy.kind = patch.kind.value_or(kind);
    copy.deliveryStatus = patch.deliveryStatus.value_or(deliveryStatus);
    // An edit time can be set or replaced this way, but not removed: an absent one means "keep".
    if (patch.editedAt)
        copy.editedAt = patch.editedAt;
    // An empty list that is present clears the reactions; only an absent one keeps them.
    copy.reactions = patch.reactions.value_or(reactions);
    copy.isPending = patch.isPending.value_or(isPending);
    copy.hasSendError = patch.hasSendError.value_or(hasSendError);
    return copy;
}

QList<MessageReaction> ChatMessage::parseReactions(const QJsonValue& value) {
    QList<MessageReaction> reactions;
    // A missing member arrives as an undefined value and ends here, so messages without reactions
    // need no special case in the callers.
    if (!value.isArray())
        return reactions;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        MessageReaction reaction = MessageReaction::fromJson(element.toObject());
        // Checked after the conversion, so an entry with a count of 0 is dropped and the views get
        // no empty reaction.
        if (!reaction.emoji.isEmpty() && reaction.count > 0)
            reactions.append(std::move(reaction));
    }
    return reactions;
}

QString ChatMessage::newMessageId() {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    const auto millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // For a clock at 1700000000123456 microseconds the millisecond part is 1700000000123, its
    // remainder 6657, and the id "zelkdesktop1700000000123456_6657".
    return "zelkdesktop"_L1 + QString::number(micros.count()) + u'_' +
           QString::number(millis.count() % 9973);
}

QString ChatMessage::currentSentAt() {
    // Always UTC with a fixed number of digits, so these texts sort in time order.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Ranks rise with the progress of delivery, so two statuses can be compared as numbers:
// "displayed" (3) is further along than "received" (2).
int ChatMessage::deliveryStatusRank(const QString& status) {
    if (status == u"pending")
        return 0;
    if (status == u"received")
        return 2;
    if (status == u"displayed")
        return 3;
    // "sent" has no test of its own; it shares this value with unknown statuses.
    return 1;
}

bool ChatMessage::isMedia() const {
    // These are the kinds whose `ciphertext` is read as an attachments payload; a new media kind
    // has to be added here or its attachments stay empty.
    return kind == u"file" || kind == u"audio" || kind == u"video_note";
}

QList<MessageAttachment> ChatMessage::attachments() const {
    // Stops ordinary text that happens to look like a payload from being parsed as attachments.
    if (!isMedia())
        return {};
    return MessageAttachment::listFromPayload(ciphertext);
}

// Parses the full list to return its first entry, so a caller that needs several should call
// attachments() once.
std::optional<MessageAttachment> ChatMessage::attachment() const {
    const QList<MessageAttachment> list = attachments();
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

QVariantList ChatMessage::reactionList() const {
    return toVariantList(reactions);
}

QVariantList ChatMessage::attachmentList() const {
    // Parsed again on every read of the `attachments` property, as nothing is cached.
    return toVariantList(attachments());
}

} // namespace zelk
