#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace zelk::test {

inline bool nearColour(QColor seen, QColor wanted, int tolerance = 10) {
    return std::abs(seen.red() - wanted.red()) <= tolerance &&
           std::abs(seen.green() - wanted.green()) <= tolerance &&
           std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

// What keeps `shot` from showing a disc of `inside` filling `square` (in the shot's pixels)
// over `outside`: the four points on its diagonals at 80 % of the radius must be `inside`,
// the square's four corners `outside`. Empty when it is round.
inline QString roundFault(const QImage& shot, const QRectF& square, QColor inside, QColor outside) {
    const QPointF centre = square.center();
    const qreal radius = square.width() / 2;
    const qreal diagonal = 0.8 * radius / std::sqrt(2.0);
    for (const int sx : {-1, 1}) {
        for (const int sy : {-1, 1}) {
            const QPoint in = (centre + QPointF(sx * diagonal, sy * diagonal)).toPoint();
            const QPoint corner =
                (centre + QPointF(sx * (radius - 1.5), sy * (radius - 1.5))).toPoint();
            const QColor seenIn = shot.pixelColor(in);
            const QColor seenCorner = shot.pixelColor(corner);
            if (!nearColour(seenIn, inside))
                return QStringLiteral("inside at (%1, %2): %3, not %4")
                    .arg(in.x())
                    .arg(in.y())
                    .arg(seenIn.name(), inside.name());
            if (!nearColour(seenCorner, outside))
                return QStringLiteral("corner at (%1, %2): %3, not %4")
                    .arg(corner.x())
                    .arg(corner.y())
                    .arg(seenCorner.name(), outside.name());
        }
    }
    return {};
}

} // namespace zelk::test
