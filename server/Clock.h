#pragma once

#include <QString>

namespace zelk::server {

// The current UTC time as ISO 8601 with milliseconds and "Z", the wire's time form.
QString nowIso();

} // namespace zelk::server
