/*
 * Paints a circular progress ring in a Qt Quick item. Each setter ignores an unchanged value,
 * otherwise stores it, emits its signal and calls update(), which schedules a later paint()
 * instead of drawing at once. paint() hands the stored state to the static paintRing(), which
 * takes all it needs as arguments and so can also draw with a painter that belongs to other code.
 */
#include "widgets/VideoNoteProgressRing.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace zelk {

namespace {
constexpr qreal ringWidth = 6;

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}
} // namespace

VideoNoteProgressRing::VideoNoteProgressRing(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(220, 220);
}

void VideoNoteProgressRing::setProgress(qreal progress) {
    if (qFuzzyCompare(m_progress, progress))
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void VideoNoteProgressRing::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void VideoNoteProgressRing::setTinted(bool tinted) {
    if (m_tinted == tinted)
        return;
    m_tinted = tinted;
    emit tintedChanged();
    update();
}

void VideoNoteProgressRing::paintRing(QPainter& painter, const QSizeF& canvas, qreal progress,
                                      const QColor& color, bool tinted) {
    const QPointF centre(canvas.width() / 2, canvas.height() / 2);
    // The pen is centred on the circle and reaches 3 units beyond it, so the 8 keeps the stroke
    // inside the canvas: at 220 by 220 the radius is 106 and the outer edge lies 109 from the
    // centre, within the 110 available.
    const qreal radius = (std::min(canvas.width(), canvas.height()) - 8) / 2;
    if (radius <= 0)
        return;
    const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (tinted) {
        QLinearGradient tint(square.topLeft(), square.bottomRight());
        tint.setColorAt(0, withOpacity(color, 0.16));
        tint.setColorAt(1, withOpacity(color, 0.28));
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(square);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(color, 0.26), ringWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(square);

    if (progress > 0) {
        painter.setPen(QPen(color, ringWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt counts in 1/16 degree, counter-clockwise from three o'clock: start at twelve
        // and sweep clockwise (negative).
        const int span = int(std::round(-std::min(progress, 1.0) * 360 * 16));
        // Progress 0.5 gives a span of -2880, half a turn; anything above 1 is capped at one full
        // turn, -5760.
        painter.drawArc(square, 90 * 16, span);
    }
    painter.restore();
}

void VideoNoteProgressRing::paint(QPainter* painter) {
    paintRing(*painter, size(), m_progress, m_color, m_tinted);
}

} // namespace zelk
