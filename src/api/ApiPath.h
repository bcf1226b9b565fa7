#pragma once

#include "zelkcore.h"

#include <QString>

namespace zelk {

// Builds request paths out of ids that come from users and the service.
class ZELKCORE_EXPORT ApiPath {
public:
    // The id percent-encoded as exactly one path segment: "/", "?", "#", "%" and non-ASCII
    // are encoded, and a segment of dots only ("." or "..") is encoded too, so that no id can
    // move the request to another path.
    static QString segment(const QString& id);
};

} // namespace zelk
