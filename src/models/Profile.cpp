/*
 * Converts a profile to and from a JSON object. Both directions use the same ten camelCase member
 * names, so a renamed or added member has to be changed in both for a profile to survive the round
 * trip.
 */
#include "models/Profile.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

Profile Profile::fromJson(const QJsonObject& object) {
    Profile profile;
    profile.userId = json::string(object, u"userId"_s);
    profile.displayName = json::string(object, u"displayName"_s);
    profile.about = json::string(object, u"about"_s);
    profile.avatarUrl = json::string(object, u"avatarUrl"_s);
    profile.coverUrl = json::string(object, u"coverUrl"_s);
    profile.city = json::string(object, u"city"_s);
    profile.website = json::string(object, u"website"_s);
    profile.createdAt = json::string(object, u"createdAt"_s);
    profile.followersCount = json::lenientInteger(object, u"followersCount"_s);
    profile.isFollowing = json::isTrue(object, u"isFollowing"_s);
    return profile;
}

// Every member is written, with empty texts as "" rather than left out. The order of the list has
// no effect, since QJsonObject sorts its keys.
QJsonObject Profile::toJson() const {
    return {{u"userId"_s, userId},
            {u"displayName"_s, displayName},
            {u"about"_s, about},
            {u"avatarUrl"_s, avatarUrl},
            {u"coverUrl"_s, coverUrl},
            {u"city"_s, city},
            {u"website"_s, website},
            {u"createdAt"_s, createdAt},
            {u"followersCount"_s, followersCount},
            {u"isFollowing"_s, isFollowing}};
}

} // namespace zelk
