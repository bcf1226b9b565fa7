/*
 * Turns the answer of opening a wall into a profile with its room and posting right; errors from
 * Profile::fromJson pass through to the caller.
 */
#include "models/ProfileView.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

std::optional<ProfileView> ProfileView::fromWallJson(const QJsonObject& object) {
    const QJsonValue profile = object.value(u"profile"_s);
    if (profile.isUndefined() || profile.isNull())
        return std::nullopt;
    // Needed before toObject, which would silently turn a string or a number into an empty object.
    if (!profile.isObject())
        throw JsonError::wrongMember(u"profile"_s, u"объектом"_s);
    return ProfileView{Profile::fromJson(profile.toObject()), json::text(object, u"roomId"_s),
                       json::isTrue(object, u"canPost"_s)};
}

} // namespace zelk
