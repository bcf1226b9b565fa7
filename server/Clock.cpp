/*
 * Turns the system clock into text like 2026-01-01T01:30:00.000Z.
 */
#include "Clock.h"

#include <QDateTime>

namespace zelk::server {

QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace zelk::server
