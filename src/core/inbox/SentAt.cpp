/*
 * Turns a time text into a UTC QDateTime that is always valid, so callers can compare results
 * directly.
 */
#include "core/inbox/SentAt.h"

namespace zelk {

QDateTime parseSentAt(const QString& text) {
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    if (text.isEmpty())
        return epoch;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toUTC() : epoch;
}

} // namespace zelk
