#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// One row of the inbox: a room the user belongs to and its last message.
struct ZELKCORE_EXPORT Contact {
    Q_GADGET
    QML_VALUE_TYPE(contact)
    Q_PROPERTY(QString roomId MEMBER roomId)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString userId READ userIdText)
    Q_PROPERTY(QString ownerUserId READ ownerUserIdText)
    Q_PROPERTY(QString about READ aboutText)
    Q_PROPERTY(QString avatarUrl READ avatarUrlText)
    Q_PROPERTY(QStringList members MEMBER members)
    Q_PROPERTY(int unreadCount MEMBER unreadCount)
    Q_PROPERTY(QString lastMessagePreview MEMBER lastMessagePreview)
    Q_PROPERTY(QString lastMessageAt MEMBER lastMessageAt)
    Q_PROPERTY(QString lastMessageSenderId MEMBER lastMessageSenderId)
    Q_PROPERTY(QString lastMessageDeliveryStatus MEMBER lastMessageDeliveryStatus)

public:
    QString roomId;
    // "direct", "group" or "wall".
    QString kind = QStringLiteral("direct");
    // The group's title or the other person's name or id.
    QString label;
    // The other person of a direct room.
    std::optional<QString> userId;
    // Whose wall it is.
    std::optional<QString> ownerUserId;
    std::optional<QString> about;
    // May be relative to the service base URL.
    std::optional<QString> avatarUrl;
    QStringList members;
    int unreadCount = 0;
    QString lastMessagePreview;
    // ISO 8601; "" when the room has no message.
    QString lastMessageAt;
    QString lastMessageSenderId;
    QString lastMessageDeliveryStatus = QStringLiteral("sent");

    // The last message's fields a copy may replace; the preview is always given.
    struct Patch {
        QString lastMessagePreview;
        std::optional<QString> lastMessageAt = std::nullopt;
        std::optional<QString> lastMessageSenderId = std::nullopt;
        std::optional<QString> lastMessageDeliveryStatus = std::nullopt;
    };

    // One element of the contact list. Texts must be strings or null and the unread count
    // a number; another type throws JsonError.
    static Contact fromJson(const QJsonObject& object);
    // The `contacts` member of the contact list: absent or null is empty, a non-list throws;
    // elements that are not objects are skipped.
    static QList<Contact> listFromJson(const QJsonValue& contacts);
    Contact copyWith(const Patch& patch) const;

    QString userIdText() const { return userId.value_or(QString()); }
    QString ownerUserIdText() const { return ownerUserId.value_or(QString()); }
    QString aboutText() const { return about.value_or(QString()); }
    QString avatarUrlText() const { return avatarUrl.value_or(QString()); }

    // Field by field, but a text still shared with the other copy is equal without reading
    // it: comparing a list of thousands of mostly unchanged rows stays cheap.
    bool operator==(const Contact& other) const;
};

} // namespace zelk

// Every member only points to its shared data, so rows may be moved in memory as bytes.
Q_DECLARE_TYPEINFO(zelk::Contact, Q_RELOCATABLE_TYPE);
