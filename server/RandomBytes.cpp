/*
 * Draws one number per byte with bounded(256), whose limit is excluded, so values span 0 to 255;
 * randomHex() encodes the result.
 */
#include "RandomBytes.h"

#include <QRandomGenerator>

namespace zelk::server {

QByteArray randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(generator->bounded(256));
    return bytes;
}

QString randomHex(int count) {
    return QString::fromLatin1(randomBytes(count).toHex());
}

} // namespace zelk::server
