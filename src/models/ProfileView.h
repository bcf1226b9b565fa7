#pragma once

#include "models/Profile.h"
#include "zelkcore.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// A profile as one viewer sees it: with that user's wall room and whether the viewer may post.
struct ZELKCORE_EXPORT ProfileView {
    Q_GADGET
    QML_VALUE_TYPE(profileView)
    Q_PROPERTY(zelk::Profile profile MEMBER profile)
    Q_PROPERTY(QString roomId MEMBER roomId)
    Q_PROPERTY(bool canPost MEMBER canPost)

public:
    Profile profile{};
    // The user's wall room; "" for the signed-in user's own profile.
    QString roomId{};
    bool canPost = false;

    // The answer of opening another user's wall: {"roomId", "profile", "canPost"}. No
    // profile (absent or null) gives nothing; a profile that is not an object throws.
    static std::optional<ProfileView> fromWallJson(const QJsonObject& object);
    // The signed-in user's own profile: no wall room id and posting allowed.
    static ProfileView own(const Profile& profile) { return {profile, QString(), true}; }

    bool operator==(const ProfileView&) const = default;
};

} // namespace zelk
