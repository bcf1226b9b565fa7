#pragma once

#include "zelkcore.h"

#include <QDateTime>
#include <QString>

namespace zelk {

// The time of a message or inbox row, for ordering: ISO 8601 taken in UTC (a text without a
// zone is local time); an empty or unreadable text is the start of 1970, so it sorts oldest.
ZELKCORE_EXPORT QDateTime parseSentAt(const QString& text);

} // namespace zelk
