#include "features/profile/ProfileCoverGlow.h"

#include <QPainter>
#include <QRadialGradient>

namespace zelk {

ProfileCoverGlow::ProfileCoverGlow(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

void ProfileCoverGlow::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit glowChanged();
}

void ProfileCoverGlow::setCenter(const QPointF& center) {
    if (m_center == center)
        return;
    m_center = center;
    update();
    emit glowChanged();
}

void ProfileCoverGlow::setReach(qreal reach) {
    if (qFuzzyCompare(m_reach, reach))
        return;
    m_reach = reach;
    update();
    emit glowChanged();
}

void ProfileCoverGlow::paint(QPainter* painter) {
    // In the item's own proportions the glow is a circle: stretched over the item it is an
    // ellipse as wide as the item is.
    QRadialGradient glow(m_center, m_reach);
    glow.setCoordinateMode(QGradient::ObjectMode);
    glow.setColorAt(0, m_color);
    // The same colour with no alpha, so the fade does not darken on its way out.
    QColor faded = m_color;
    faded.setAlpha(0);
    glow.setColorAt(1, faded);
    painter->fillRect(QRectF(0, 0, width(), height()), glow);
}

} // namespace zelk
