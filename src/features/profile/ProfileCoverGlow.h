#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// A soft elliptic glow over the profile's cover: `color` at `center` (a point in fractions of
// the item's width and height) fading out to nothing at `reach` of the item's width across
// and of its height down. Drawn with the painter, so that it shows under every renderer, and
// only again when the item's size or the glow changes.
class ZELKCORE_EXPORT ProfileCoverGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glowChanged)
    Q_PROPERTY(QPointF center READ center WRITE setCenter NOTIFY glowChanged)
    Q_PROPERTY(qreal reach READ reach WRITE setReach NOTIFY glowChanged)

public:
    explicit ProfileCoverGlow(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QPointF center() const { return m_center; }
    void setCenter(const QPointF& center);
    qreal reach() const { return m_reach; }
    void setReach(qreal reach);

    void paint(QPainter* painter) override;

signals:
    void glowChanged();

private:
    QColor m_color = Qt::white;
    QPointF m_center{0.5, 0.5};
    qreal m_reach = 1;
};

} // namespace zelk
