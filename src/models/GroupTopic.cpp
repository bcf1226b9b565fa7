/*
 * Reads a topic from either spelling of its id and writes back only the camel case one.
 */
#include "models/GroupTopic.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

GroupTopic GroupTopic::fromJson(const QJsonObject& object) {
    // A null topic_id counts as absent, but an empty one still wins over topicId.
    const QJsonValue snakeId = object.value(u"topic_id"_s);
    const bool hasSnakeId = !snakeId.isUndefined() && !snakeId.isNull();
    return {hasSnakeId ? json::textForm(snakeId) : json::text(object, u"topicId"_s),
            json::text(object, u"title"_s)};
}

QJsonObject GroupTopic::toJson() const {
    return {{u"topicId"_s, topicId}, {u"title"_s, title}};
}

} // namespace zelk
