/*
 * Converts one in-app notification between its snake_case JSON object and the value type. Reading
 * and writing use the same keys, so a new member has to be added to both methods.
 */
#include "models/AppNotification.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

AppNotification AppNotification::fromJson(const QJsonObject& object) {
    AppNotification notification;
    notification.id = json::text(object, u"id"_s);
    notification.type = json::text(object, u"type"_s);
    notification.actorUserId = json::text(object, u"actor_user_id"_s);
    notification.actorDisplayName = json::text(object, u"actor_display_name"_s);
    notification.actorAvatarUrl = json::text(object, u"actor_avatar_url"_s);
    // Taken as a raw value so that three cases stay apart: an object is stored, a missing or null
    // member leaves the payload empty, and anything else, such as a list, throws.
    const QJsonValue payload = object.value(u"payload"_s);
    if (payload.isObject())
        notification.payload = payload.toObject();
    else if (!payload.isUndefined() && !payload.isNull())
        throw JsonError::wrongMember(u"payload"_s, u"объектом"_s);
    notification.status = json::text(object, u"status"_s);
    notification.createdAt = json::text(object, u"created_at"_s);
    return notification;
}

// An empty payload is written as {}, which fromJson reads back as empty.
QJsonObject AppNotification::toJson() const {
    return {{u"id"_s, id},
            {u"type"_s, type},
            {u"actor_user_id"_s, actorUserId},
            {u"actor_display_name"_s, actorDisplayName},
            {u"actor_avatar_url"_s, actorAvatarUrl},
            {u"payload"_s, payload},
            {u"status"_s, status},
            {u"created_at"_s, createdAt}};
}

} // namespace zelk
