/*
 * Reads and writes a group member as a flat JSON object of three texts.
 */
#include "models/GroupMember.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

GroupMember GroupMember::fromJson(const QJsonObject& object) {
    // The values are positional and must follow the order of the struct's field declarations.
    return {json::text(object, u"userId"_s), json::text(object, u"displayName"_s),
            json::text(object, u"avatarUrl"_s)};
}

QJsonObject GroupMember::toJson() const {
    return {{u"userId"_s, userId}, {u"displayName"_s, displayName}, {u"avatarUrl"_s, avatarUrl}};
}

} // namespace zelk
