#include "widgets/BubbleBackground.h"

#include <QPainter>

namespace zelk {

namespace {
// Layers that make up the soft shadow: each a little larger and fainter than the one before.
constexpr int shadowLayers = 6;
} // namespace

BubbleBackground::BubbleBackground(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

template <typename T> void BubbleBackground::assign(T& member, const T& value) {
    if (member == value)
        return;
    member = value;
    emit changed();
    update();
}

void BubbleBackground::setFill(const QColor& fill) {
    assign(m_fill, fill);
}
void BubbleBackground::setFrame(const QColor& frame) {
    assign(m_frame, frame);
}
void BubbleBackground::setShadowColor(const QColor& color) {
    assign(m_shadowColor, color);
}
void BubbleBackground::setShadowBlur(qreal blur) {
    assign(m_shadowBlur, blur);
}
void BubbleBackground::setShadowOffset(qreal offset) {
    assign(m_shadowOffset, offset);
}
void BubbleBackground::setTailOnRight(bool right) {
    assign(m_tailOnRight, right);
}

QPainterPath BubbleBackground::outline(const QRectF& box, bool tailOnRight) {
    const qreal r = std::min({cornerRadius, box.width() / 2, box.height() / 2});
    const qreal t = std::min(tailRadius, r);
    const qreal bottomRight = tailOnRight ? t : r;
    const qreal bottomLeft = tailOnRight ? r : t;
    QPainterPath path;
    path.moveTo(box.left() + r, box.top());
    path.lineTo(box.right() - r, box.top());
    path.arcTo(box.right() - 2 * r, box.top(), 2 * r, 2 * r, 90, -90);
    path.lineTo(box.right(), box.bottom() - bottomRight);
    path.arcTo(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight, 2 * bottomRight,
               2 * bottomRight, 0, -90);
    path.lineTo(box.left() + bottomLeft, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft, 270, -90);
    path.lineTo(box.left(), box.top() + r);
    path.arcTo(box.left(), box.top(), 2 * r, 2 * r, 180, -90);
    path.closeSubpath();
    return path;
}

void BubbleBackground::paint(QPainter* painter) {
    const qreal m = margin();
    const QRectF box(m, m, width() - 2 * m, height() - 2 * m - m_shadowOffset);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (m_shadowColor.alpha() > 0 && m_shadowBlur > 0) {
        QColor layer = m_shadowColor;
        layer.setAlphaF(m_shadowColor.alphaF() / shadowLayers);
        painter->setBrush(layer);
        for (int i = 0; i < shadowLayers; ++i) {
            const qreal grow = m_shadowBlur * (i + 1) / (2.0 * shadowLayers);
            painter->drawPath(
                outline(box.translated(0, m_shadowOffset).adjusted(-grow, -grow, grow, grow),
                        m_tailOnRight));
        }
    }
    painter->setBrush(m_fill);
    painter->drawPath(outline(box, m_tailOnRight));
    if (m_frame.alpha() > 0) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(m_frame, 1));
        painter->drawPath(outline(box.adjusted(0.5, 0.5, -0.5, -0.5), m_tailOnRight));
    }
}

} // namespace zelk
