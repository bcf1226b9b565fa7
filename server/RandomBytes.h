#pragma once

#include <QByteArray>
#include <QString>

namespace zelk::server {

// Bytes from the operating system's generator.
QByteArray randomBytes(int count);
// count random bytes as lower-case hex (2 * count characters).
QString randomHex(int count);

} // namespace zelk::server
