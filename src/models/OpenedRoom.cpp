/*
 * Builds the room to open from the "roomId" and "title" members of an answer.
 */
#include "models/OpenedRoom.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

OpenedRoom OpenedRoom::fromJson(const QJsonObject& object) {
    return {json::text(object, u"roomId"_s), json::text(object, u"title"_s)};
}

} // namespace zelk
