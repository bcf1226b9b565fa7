/*
 * Reads and writes the copy of another message whose five members lie flat in a larger JSON object
 * and are told apart by a prefix. Both readers choose a set of member names by prefix and
 * spelling, then share one reading routine. Writing knows the camelCase spelling only, so the
 * output of toJson is read back with fromWsJson and the same prefix, not with fromJson.
 */
#include "models/MessageReference.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// The five member names for one prefix, built once for the prefixes the app uses: reading a
// history page looks them up for every message.
struct ReferenceKeys {
    QString prefix;
    bool snakeCase;
    QString messageId;
    QString senderId;
    QString kind;
    QString ciphertext;
    QString sentAt;
};

// The values fill ReferenceKeys by position, so their order must follow its fields. For example,
// "reply_to" with true gives "reply_to_message_id", and "replyTo" with false gives
// "replyToMessageId".
ReferenceKeys makeKeys(const QString& prefix, bool snakeCase) {
    if (snakeCase)
        return {prefix,
                true,
                prefix + "_message_id"_L1,
                prefix + "_sender_id"_L1,
                prefix + "_kind"_L1,
                prefix + "_ciphertext"_L1,
                prefix + "_sent_at"_L1};
    return {prefix,
            false,
            prefix + "MessageId"_L1,
            prefix + "SenderId"_L1,
            prefix + "Kind"_L1,
            prefix + "Ciphertext"_L1,
            prefix + "SentAt"_L1};
}

const ReferenceKeys& keysFor(const QString& prefix, bool snakeCase) {
    static const ReferenceKeys known[] = {
        makeKeys(u"reply_to"_s, true), makeKeys(u"forward_of"_s, true),
        makeKeys(u"replyTo"_s, false), makeKeys(u"forwardOf"_s, false)};
    for (const ReferenceKeys& keys : known) {
        if (keys.prefix == prefix && keys.snakeCase == snakeCase)
            return keys;
    }
    // A pair outside the table, such as "replyTo" with snakeCase true, is built anew in this
    // per-thread slot. The returned reference therefore keeps its content only until the same
    // thread looks up another unlisted pair; use it at once, as both readers do.
    thread_local ReferenceKeys other;
    other = makeKeys(prefix, snakeCase);
    return other;
}

MessageReference read(const QJsonObject& object, const ReferenceKeys& keys) {
    MessageReference reference;
    reference.messageId = json::string(object, keys.messageId);
    reference.senderId = json::string(object, keys.senderId);
    // The fallback is the struct's own initial value, so the default kind is stated in the header
    // alone.
    reference.kind = json::string(object, keys.kind, reference.kind);
    reference.ciphertext = json::string(object, keys.ciphertext);
    reference.sentAt = json::string(object, keys.sentAt);
    return reference;
}

} // namespace

MessageReference MessageReference::fromJson(const QJsonObject& object, const QString& prefix) {
    return read(object, keysFor(prefix, true));
}

MessageReference MessageReference::fromWsJson(const QJsonObject& object, const QString& prefix) {
    return read(object, keysFor(prefix, false));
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
        // Content that is not an attachment payload shows itself as a JsonError, which becomes an
        // empty result; exceptions of other types still reach the caller.
        return MessageAttachment::fromCiphertext(ciphertext);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

} // namespace zelk
