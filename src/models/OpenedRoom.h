#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QString>

namespace zelk {

// The answer of creating a direct chat or a group, or of joining one: the room to open next.
// Members are taken in their text form; absent or null gives "".
struct ZELKCORE_EXPORT OpenedRoom {
    QString roomId;
    // Named only by the answer of joining a group.
    QString title;

    static OpenedRoom fromJson(const QJsonObject& object);

    bool operator==(const OpenedRoom&) const = default;
};

} // namespace zelk
