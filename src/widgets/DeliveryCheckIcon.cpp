#include "widgets/DeliveryCheckIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zelk {

namespace {
// One tick, as an open path of two segments, moved right by `dx`.
QPainterPath tickPath(const QSizeF& canvas, qreal dx) {
    const qreal w = canvas.width();
    const qreal h = canvas.height();
    QPainterPath path({0.12 * w + dx, 0.54 * h});
    path.lineTo(0.32 * w + dx, 0.74 * h);
    path.lineTo(0.72 * w + dx, 0.26 * h);
    return path;
}
} // namespace

DeliveryCheckIcon::DeliveryCheckIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    updateImplicitSize();
}

void DeliveryCheckIcon::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void DeliveryCheckIcon::setDouble(bool isDouble) {
    if (m_double == isDouble)
        return;
    m_double = isDouble;
    emit isDoubleChanged();
    updateImplicitSize();
    update();
}

void DeliveryCheckIcon::setSize(qreal size) {
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    emit sizeChanged();
    updateImplicitSize();
    update();
}

QSizeF DeliveryCheckIcon::drawnSize(qreal size, bool isDouble) {
    return {size * (isDouble ? 1.2 : 0.8), size};
}

qreal DeliveryCheckIcon::strokeWidth(qreal size) {
    return std::clamp(size * 0.13, 1.45, 2.2);
}

void DeliveryCheckIcon::paintCheck(QPainter& painter, const QSizeF& canvas, const QColor& color,
                                   bool isDouble, qreal strokeWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal w = canvas.width();
    if (isDouble) {
        painter.drawPath(tickPath(canvas, -0.06 * w));
        painter.drawPath(tickPath(canvas, 0.28 * w));
    } else {
        painter.drawPath(tickPath(canvas, 0.06 * w));
    }
    painter.restore();
}

void DeliveryCheckIcon::paint(QPainter* painter) {
    paintCheck(*painter, drawnSize(m_size, m_double), m_color, m_double, strokeWidth(m_size));
}

void DeliveryCheckIcon::updateImplicitSize() {
    const QSizeF drawn = drawnSize(m_size, m_double);
    setImplicitSize(drawn.width(), drawn.height());
}

} // namespace zelk
