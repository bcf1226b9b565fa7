/*
 * Computes where a window opens and converts its geometry to and from text. The size is settled
 * before the position, because how far the window may move depends on it.
 */
#include "platform/WindowPlacement.h"

#include <QStringList>

#include <algorithm>

namespace zelk::WindowPlacement {

namespace {
// The start of `length` placed within [start, start + span), at `start` when it is longer.
int clampStart(int position, int length, int start, int span) {
    // The maximum is applied last, so `start` wins when the length exceeds the span. In a span of
    // 1000 from 0, a length of 400 wanted at 800 starts at 600.
    return std::max(start, std::min(position, start + span - length));
}
} // namespace

QRect fit(const std::optional<QRect>& remembered, const QRect& available, const QSize& preferred,
          const QMargins& frame) {
    // With 1366 by 768 available from the origin and margins of 8, 40, 8 and 8, the area is 1350
    // by 720 at (8, 40); a preferred 1120 by 760 becomes 1120 by 720 at (123, 40).
    const QRect area = available.marginsRemoved(frame);
    const QSize size = (remembered ? remembered->size() : preferred).boundedTo(area.size());
    const QPoint centred(area.x() + (area.width() - size.width()) / 2,
                         area.y() + (area.height() - size.height()) / 2);
    const QPoint wanted = remembered ? remembered->topLeft() : centred;
    return {QPoint(clampStart(wanted.x(), size.width(), area.x(), area.width()),
                   clampStart(wanted.y(), size.height(), area.y(), area.height())),
            size};
}

std::optional<QRect> fromText(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QString toText(const QRect& geometry) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height());
}

} // namespace zelk::WindowPlacement
