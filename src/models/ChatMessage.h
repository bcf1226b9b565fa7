#pragma once

#include "models/MessageAttachment.h"
#include "models/MessageReaction.h"
#include "models/MessageReference.h"
#include "zelkcore.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// One message of a room, wherever it comes from: a history page, the offline queue, a live
// event or the composer. `ciphertext` is not encrypted: it is the text of a text message or
// the attachments payload of a media message.
struct ZELKCORE_EXPORT ChatMessage {
    Q_GADGET
    QML_VALUE_TYPE(chatMessage)
    Q_PROPERTY(QString messageId MEMBER messageId)
    Q_PROPERTY(QString roomId MEMBER roomId)
    Q_PROPERTY(QString senderId MEMBER senderId)
    Q_PROPERTY(QString senderDeviceId MEMBER senderDeviceId)
    Q_PROPERTY(QString senderDisplayName READ senderDisplayNameText)
    Q_PROPERTY(QString senderAvatarUrl READ senderAvatarUrlText)
    Q_PROPERTY(QString ciphertext MEMBER ciphertext)
    Q_PROPERTY(QString sentAt MEMBER sentAt)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString deliveryStatus MEMBER deliveryStatus)
    Q_PROPERTY(QString editedAt READ editedAtText)
    Q_PROPERTY(QString topicId READ topicIdText)
    Q_PROPERTY(zelk::MessageReference replyTo READ replyToValue)
    Q_PROPERTY(zelk::MessageReference forwardOf READ forwardOfValue)
    Q_PROPERTY(QVariantList reactions READ reactionList)
    Q_PROPERTY(bool isPending MEMBER isPending)
    Q_PROPERTY(bool hasSendError MEMBER hasSendError)
    Q_PROPERTY(bool isDeleted READ isDeleted)
    Q_PROPERTY(bool isMedia READ isMedia)
    Q_PROPERTY(QVariantList attachments READ attachmentList)
    Q_PROPERTY(bool hasReply READ hasReply)
    Q_PROPERTY(bool hasForward READ hasForward)
    Q_PROPERTY(bool isEdited READ isEdited)

public:
    QString messageId{};
    QString roomId{};
    QString senderId{};
    QString senderDeviceId{};
    std::optional<QString> senderDisplayName{};
    // May be relative to the service base URL.
    std::optional<QString> senderAvatarUrl{};
    QString ciphertext{};
    QString sentAt{};
    QString kind = QStringLiteral("text");
    QString deliveryStatus = QStringLiteral("sent");
    std::optional<QString> editedAt{};
    std::optional<QString> topicId{};
    std::optional<MessageReference> replyTo{};
    std::optional<MessageReference> forwardOf{};
    QList<MessageReaction> reactions{};
    // Client only: a send is in progress / the last send failed. Never on the wire.
    bool isPending = false;
    bool hasSendError = false;

    // The fields a copy may replace; an absent field keeps the old value.
    struct Patch {
        std::optional<QString> ciphertext = std::nullopt;
        std::optional<QString> kind = std::nullopt;
        std::optional<QString> deliveryStatus = std::nullopt;
        std::optional<QString> editedAt = std::nullopt;
        std::optional<QList<MessageReaction>> reactions = std::nullopt;
        std::optional<bool> isPending = std::nullopt;
        std::optional<bool> hasSendError = std::nullopt;
    };

    // The snake_case form of the REST history; the room comes from the caller.
    static ChatMessage fromJson(const QJsonObject& object, const QString& roomId);
    // The camelCase form of realtime events, room id included.
    static ChatMessage fromWsJson(const QJsonObject& object);
    // The camelCase form, readable by fromWsJson. Client-only fields are left out.
    QJsonObject toJson() const;
    ChatMessage copyWith(const Patch& patch) const;

    // A reaction list from any JSON value: the object elements of an array whose emoji is
    // not empty and whose count is above 0, in order; anything else gives no reactions.
    static QList<MessageReaction> parseReactions(const QJsonValue& value);
    // A new client message id: "zelkdesktop", the time in microseconds since the epoch,
    // "_", and the time in milliseconds modulo 9973.
    static QString newMessageId();
    // The current time in UTC, ISO 8601 with milliseconds and "Z".
    static QString currentSentAt();
    // "pending" 0, "sent" 1, "received" 2, "displayed" 3; unknown statuses rank as "sent".
    static int deliveryStatusRank(const QString& status);

    bool isDeleted() const { return kind == u"deleted"; }
    bool isMedia() const;
    QList<MessageAttachment> attachments() const;
    std::optional<MessageAttachment> attachment() const;
    bool hasReply() const { return replyTo && !replyTo->messageId.isEmpty(); }
    bool hasForward() const { return forwardOf && !forwardOf->messageId.isEmpty(); }
    bool isEdited() const { return editedAt && !editedAt->trimmed().isEmpty(); }

    QString senderDisplayNameText() const { return senderDisplayName.value_or(QString()); }
    QString senderAvatarUrlText() const { return senderAvatarUrl.value_or(QString()); }
    QString editedAtText() const { return editedAt.value_or(QString()); }
    QString topicIdText() const { return topicId.value_or(QString()); }
    MessageReference replyToValue() const { return replyTo.value_or(MessageReference()); }
    MessageReference forwardOfValue() const { return forwardOf.value_or(MessageReference()); }
    QVariantList reactionList() const;
    QVariantList attachmentList() const;

    bool operator==(const ChatMessage&) const = default;
};

} // namespace zelk
