#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QString>
#include <QUrl>

// What a round avatar shows when it has no picture, and where its picture comes from.
namespace zelk {

// Up to two upper-cased initials: the first two characters of a one-word name, else the
// first character of each of the first two words; "??" for a blank name. A character is
// what the reader sees as one (an emoji, a letter with its accent).
ZELKCORE_EXPORT QString initials(const QString& name);

// One of eight fixed colours, chosen by the sum of the seed's UTF-16 code units.
ZELKCORE_EXPORT QColor avatarColor(const QString& seed);

// An avatar link as the service gives it, made absolute: full http(s) links stay, other
// links are taken relative to the service's origin; "" stays "".
ZELKCORE_EXPORT QString resolveAvatarUrl(const QString& avatarUrl, const QUrl& serverUrl);

} // namespace zelk
