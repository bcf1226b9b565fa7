#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// Covers the four corners outside a rounded rectangle of `radius` with a plain colour, so
// whatever lies under the item (a picture, a playing video) looks rounded. Drawn as four
// picture pieces, which every scene graph backend draws (the software one included) without
// an offscreen layer. Without a `color` the corners take the colour of the surface the item
// sits on and follow it when it changes.
class ZELKCORE_EXPORT RoundedCorners : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(QColor effectiveColor READ effectiveColor NOTIFY effectiveColorChanged)

public:
    explicit RoundedCorners(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    void resetColor();
    QColor effectiveColor() const { return m_effectiveColor; }

    // A square of twice `radius` pixels: `color` outside the circle it holds, clear inside.
    static QImage cornerSheet(int radius, const QColor& color);

signals:
    void radiusChanged();
    void colorChanged();
    void effectiveColorChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& next, const QRectF& previous) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private slots:
    void lookAgain();

private:
    void lookForSurface();
    void setEffectiveColor(const QColor& color);
    void stopWatching();

    qreal m_radius = 0;
    QColor m_color;
    QColor m_effectiveColor = Qt::transparent;
    QList<QMetaObject::Connection> m_watches;
    // What the drawn corner pieces were made for.
    int m_sheetRadius = -1;
    QColor m_sheetColor;
};

} // namespace zelk
