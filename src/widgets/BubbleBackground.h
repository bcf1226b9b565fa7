#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The background of a message bubble: a rounded box whose bottom corner on the sender's side
// is rounded less, with a one-pixel frame and a soft shadow below it. The item reaches
// `margin` past the box on every side (and `shadowOffset` more at the bottom) so the shadow
// has room: place it around the box with those margins. The bubble's corners, frame and
// shadow are drawn once for each look, at the smallest size that holds them, and stretched
// over the item in nine pieces: a bubble of a new size or side costs a few copies, not the
// drawing of its shapes.
class ZELKCORE_EXPORT BubbleBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill MEMBER m_fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(QColor frame MEMBER m_frame WRITE setFrame NOTIFY changed)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor WRITE setShadowColor NOTIFY changed)
    Q_PROPERTY(qreal shadowBlur MEMBER m_shadowBlur WRITE setShadowBlur NOTIFY changed)
    Q_PROPERTY(qreal shadowOffset MEMBER m_shadowOffset WRITE setShadowOffset NOTIFY changed)
    // The less rounded corner is the bottom right one (own messages), else the bottom left.
    Q_PROPERTY(bool tailOnRight MEMBER m_tailOnRight WRITE setTailOnRight NOTIFY changed)
    Q_PROPERTY(qreal margin READ margin NOTIFY changed)

public:
    static constexpr qreal cornerRadius = 20;
    static constexpr qreal tailRadius = 7;

    explicit BubbleBackground(QQuickItem* parent = nullptr);

    void setFill(const QColor& fill);
    void setFrame(const QColor& frame);
    void setShadowColor(const QColor& color);
    void setShadowBlur(qreal blur);
    void setShadowOffset(qreal offset);
    void setTailOnRight(bool right);
    qreal margin() const { return m_shadowBlur; }

    // The outline of a bubble filling `box`.
    static QPainterPath outline(const QRectF& box, bool tailOnRight);
    // The background of a box of size `box`, drawn whole, with its margins around it.
    QImage drawn(const QSizeF& box, qreal devicePixelRatio) const;

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template <typename T> void assign(T& member, const T& value);
    QSizeF boxSize() const;
    QSizeF patchBox() const;

    QColor m_fill = Qt::white;
    QColor m_frame = Qt::transparent;
    QColor m_shadowColor = Qt::transparent;
    qreal m_shadowBlur = 0;
    qreal m_shadowOffset = 0;
    bool m_tailOnRight = true;
    // The corners, frame and shadow drawn around the straight edges that are stretched, shared
    // by the bubbles of the same look; null until taken, and again when a colour, the shadow
    // or the side changes.
    QImage m_patch;
};

} // namespace zelk
