#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// One in-app notification, for example a new post on a wall the user follows ("wall_post",
// with the post's short text in payload["preview"]).
struct ZELKCORE_EXPORT AppNotification {
    Q_GADGET
    QML_VALUE_TYPE(appNotification)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString actorUserId MEMBER actorUserId)
    Q_PROPERTY(QString actorDisplayName MEMBER actorDisplayName)
    Q_PROPERTY(QString actorAvatarUrl MEMBER actorAvatarUrl)
    Q_PROPERTY(QVariantMap payload READ payloadMap)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString createdAt MEMBER createdAt)
    Q_PROPERTY(bool isUnread READ isUnread)

public:
    QString id{};
    QString type{};
    QString actorUserId{};
    QString actorDisplayName{};
    QString actorAvatarUrl{};
    QJsonObject payload{};
    QString status{};
    QString createdAt{};

    // Text members in their text form; a `payload` that is not an object throws JsonError.
    static AppNotification fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool isUnread() const { return status == u"unread"; }
    QVariantMap payloadMap() const { return payload.toVariantMap(); }

    bool operator==(const AppNotification&) const = default;
};

} // namespace zelk
