#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// A user's public profile as the service gives it.
struct ZELKCORE_EXPORT Profile {
    Q_GADGET
    QML_VALUE_TYPE(profile)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString about MEMBER about)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString website MEMBER website)
    Q_PROPERTY(QString createdAt MEMBER createdAt)
    Q_PROPERTY(int followersCount MEMBER followersCount)
    Q_PROPERTY(bool isFollowing MEMBER isFollowing)

public:
    QString userId{};
    QString displayName{};
    QString about{};
    QString avatarUrl{};
    QString coverUrl{};
    QString city{};
    QString website{};
    QString createdAt{};
    int followersCount = 0;
    // Whether the signed-in user follows this one.
    bool isFollowing = false;

    // The eight text members must be strings or null; another type throws JsonError.
    static Profile fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const Profile&) const = default;
};

} // namespace zelk
