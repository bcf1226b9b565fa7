/*
 * Converts a group's details between JSON and the struct, leaving each member's conversion to
 * GroupMember, and wraps the members as variants for QML.
 */
#include "models/GroupInfo.h"

#include "models/JsonReading.h"
#include "models/VariantList.h"

#include <QJsonArray>

namespace zelk {

using namespace Qt::StringLiterals;

GroupInfo GroupInfo::fromJson(const QJsonObject& object) {
    GroupInfo info;
    // The default title replaces only an absent or null one; an empty title is kept.
    info.title = json::text(object, u"title"_s, info.title);
    info.about = json::text(object, u"about"_s);
    info.avatarUrl = json::text(object, u"avatarUrl"_s);
    info.createdBy = json::text(object, u"createdBy"_s);
    // Elements that are not objects are dropped, so the result can be shorter than the JSON list.
    info.members = json::objects(json::array(object, u"members"_s), &GroupMember::fromJson);
    return info;
}

QJsonObject GroupInfo::toJson() const {
    QJsonArray memberArray;
    for (const GroupMember& member : members)
        memberArray.append(member.toJson());
    return {{u"title"_s, title},
            {u"about"_s, about},
            {u"avatarUrl"_s, avatarUrl},
            {u"createdBy"_s, createdBy},
            {u"members"_s, memberArray}};
}

QVariantList GroupInfo::memberList() const {
    return toVariantList(members);
}

} // namespace zelk
