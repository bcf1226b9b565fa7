/*
 * Draws one or two ticks on a child item that extends past the icon's own box. The child keeps no
 * copy of the look: it reads colour, size and tick count from the icon whenever it paints. A
 * setter therefore stores the value first, then signals it, then either repaints the child or,
 * where the extent depends on the value, lays it out again through updateGeometry.
 */
#include "widgets/DeliveryCheckIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickPaintedItem>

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

// The icon's painted surface: its drawn size plus `margin` on every side.
class DeliveryCheckStrokes : public QQuickPaintedItem {
public:
    DeliveryCheckStrokes(const DeliveryCheckIcon& icon, QQuickItem* parent)
        : QQuickPaintedItem(parent)
        , m_icon(icon) {
        setAntialiasing(true);
    }

    // Half the stroke for the round ends, and a pixel for their antialiased edge.
    qreal margin() const { return DeliveryCheckIcon::strokeWidth(m_icon.size()) / 2 + 1; }

    void paint(QPainter* painter) override {
        // The surface lies a margin up and left of the icon, so this puts the origin back on the
        // icon's corner.
        painter->translate(margin(), margin());
        DeliveryCheckIcon::paintCheck(
            *painter, DeliveryCheckIcon::drawnSize(m_icon.size(), m_icon.isDouble()),
            m_icon.color(), m_icon.isDouble(), DeliveryCheckIcon::strokeWidth(m_icon.size()));
    }

private:
    const DeliveryCheckIcon& m_icon;
};

DeliveryCheckIcon::DeliveryCheckIcon(QQuickItem* parent)
    : QQuickItem(parent)
    , m_strokes(new DeliveryCheckStrokes(*this, this)) {
    // Waits for the body because m_strokes is declared before m_size and m_double: the child's
    // constructor runs before they are set and must not read them.
    updateGeometry();
}

void DeliveryCheckIcon::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    // Colour leaves the extent alone, so a repaint is enough.
    m_strokes->update();
}

void DeliveryCheckIcon::setDouble(bool isDouble) {
    if (m_double == isDouble)
        return;
    m_double = isDouble;
    emit isDoubleChanged();
    updateGeometry();
}

void DeliveryCheckIcon::setSize(qreal size) {
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    emit sizeChanged();
    updateGeometry();
}

QSizeF DeliveryCheckIcon::drawnSize(qreal size, bool isDouble) {
    return {size * (isDouble ? 1.2 : 0.8), size};
}

qreal DeliveryCheckIcon::strokeWidth(qreal size) {
    // Size 13 gives 1.69; size 10 gives 1.3, raised to 1.45, and size 20 gives 2.6, lowered to
    // 2.2.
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
        // Ends at 0.72 + 0.28 = 1.0 of the width, so its round end passes the canvas edge into the
        // margin.
        painter.drawPath(tickPath(canvas, 0.28 * w));
    } else {
        painter.drawPath(tickPath(canvas, 0.06 * w));
    }
    painter.restore();
}

QRectF DeliveryCheckIcon::paintedRect() const {
    return {m_strokes->position(), m_strokes->size()};
}

void DeliveryCheckIcon::updateGeometry() {
    const QSizeF drawn = drawnSize(m_size, m_double);
    setImplicitSize(drawn.width(), drawn.height());
    // At size 13 the margin is 1.69 / 2 + 1 = 1.845, so a single tick's 10.4 by 13 box gets a
    // surface of 14.09 by 16.69.
    const qreal margin = m_strokes->margin();
    m_strokes->setPosition({-margin, -margin});
    m_strokes->setSize(drawn.grownBy({margin, margin, margin, margin}));
    m_strokes->update();
}

} // namespace zelk
