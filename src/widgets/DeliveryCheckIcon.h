#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QQuickItem>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class DeliveryCheckStrokes;

// The delivery check mark: one tick for a sent message, two for a received or read one,
// stroked in `color`. Its implicit size follows `size`: `size` high, 1.2 × `size` wide when
// double, 0.8 × `size` when single. The strokes' round ends may reach past that box, so they
// are painted on a surface a stroke's reach larger on every side.
class ZELKCORE_EXPORT DeliveryCheckIcon : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool isDouble READ isDouble WRITE setDouble NOTIFY isDoubleChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit DeliveryCheckIcon(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isDouble() const { return m_double; }
    void setDouble(bool isDouble);
    qreal size() const { return m_size; }
    void setSize(qreal size);

    // The drawn size for an icon of `size` points.
    static QSizeF drawnSize(qreal size, bool isDouble);
    // size × 0.13, kept within 1.45..2.2.
    static qreal strokeWidth(qreal size);
    // Draws the ticks onto a `canvas`-sized area starting at the painter's origin.
    static void paintCheck(QPainter& painter, const QSizeF& canvas, const QColor& color,
                           bool isDouble, qreal strokeWidth);

    // The painted surface, in the icon's coordinates.
    QRectF paintedRect() const;

signals:
    void colorChanged();
    void isDoubleChanged();
    void sizeChanged();

private:
    void updateGeometry();

    DeliveryCheckStrokes* m_strokes;

    QColor m_color = Qt::black;
    bool m_double = false;
    qreal m_size = 13;
};

} // namespace zelk
