/*
 * Converts one reaction summary entry to and from JSON, accepting two spellings of the
 * own-reaction flag but writing one.
 */
#include "models/MessageReaction.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

MessageReaction MessageReaction::fromJson(const QJsonObject& object) {
    MessageReaction reaction;
    reaction.emoji = json::text(object, u"emoji"_s);
    // A count that is not a number becomes 0 instead of failing the read.
    reaction.count = json::lenientInteger(object, u"count"_s);
    reaction.reactedByMe =
        json::isTrue(object, u"reactedByMe"_s) || json::isTrue(object, u"reacted_by_me"_s);
    return reaction;
}

QJsonObject MessageReaction::toJson() const {
    return {{u"emoji"_s, emoji}, {u"count"_s, count}, {u"reactedByMe"_s, reactedByMe}};
}

} // namespace zelk
