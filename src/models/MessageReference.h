#pragma once

#include "models/MessageAttachment.h"
#include "models/OrderedJsonObject.h"
#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// A compact copy of another message: the one a reply quotes or a forward carries.
struct ZELKCORE_EXPORT MessageReference {
    Q_GADGET
    QML_VALUE_TYPE(messageReference)
    Q_PROPERTY(QString messageId MEMBER messageId)
    Q_PROPERTY(QString senderId MEMBER senderId)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString ciphertext MEMBER ciphertext)
    Q_PROPERTY(QString sentAt MEMBER sentAt)

public:
    QString messageId{};
    QString senderId{};
    QString kind = QStringLiteral("text");
    QString ciphertext{};
    QString sentAt{};

    // The five snake_case members named prefix + "_message_id" and so on ("reply_to").
    static MessageReference fromJson(const QJsonObject& object, const QString& prefix);
    // The five camelCase members named prefix + "MessageId" and so on ("replyTo").
    static MessageReference fromWsJson(const QJsonObject& object, const QString& prefix);
    // Adds the five camelCase members to `object`.
    void addTo(OrderedJsonObject& object, const QString& prefix) const;
    QJsonObject toJson(const QString& prefix) const;

    // The quoted message's first attachment, when its content is an attachment payload.
    std::optional<MessageAttachment> attachment() const;

    bool operator==(const MessageReference&) const = default;
};

} // namespace zelk
