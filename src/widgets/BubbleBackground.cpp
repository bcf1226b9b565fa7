#include "widgets/BubbleBackground.h"

#include <QMutex>
#include <QPainter>

#include <array>
#include <vector>

namespace zelk {

namespace {
// Layers that make up the soft shadow: each a little larger and fainter than the one before.
constexpr int shadowLayers = 6;
// The straight edge a patch keeps between its corners: the part that is stretched.
constexpr qreal straightEdge = 2;

// Copies `patch` over `target` in nine pieces: the corners as they are, `across` wide and
// `down` high, and the edges and the middle stretched between them.
void drawStretched(QPainter* painter, const QImage& patch, const QSizeF& target, qreal across,
                   qreal down) {
    const QSizeF source = patch.deviceIndependentSize();
    const qreal ratio = patch.devicePixelRatio();
    const std::array<qreal, 4> xs{0, across, target.width() - across, target.width()};
    const std::array<qreal, 4> ys{0, down, target.height() - down, target.height()};
    const std::array<qreal, 4> sourceXs{0, across, source.width() - across, source.width()};
    const std::array<qreal, 4> sourceYs{0, down, source.height() - down, source.height()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF to(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            const QRectF from(QPointF(sourceXs[column], sourceYs[row]) * ratio,
                              QPointF(sourceXs[column + 1], sourceYs[row + 1]) * ratio);
            painter->drawImage(to, patch, from);
        }
    }
}
// What a patch is drawn from.
struct PatchLook {
    QColor fill;
    QColor frame;
    QColor shadowColor;
    qreal shadowBlur = 0;
    qreal shadowOffset = 0;
    bool tailOnRight = true;
    qreal devicePixelRatio = 1;
    bool operator==(const PatchLook&) const = default;
};

// The patches drawn so far, shared by every bubble: a reused bubble given a message of the
// other side takes that side's patch rather than drawing its shadow layers again. There are a
// few looks (each side in each theme); the list starts over should it ever hold many more.
// Painting may happen on a render thread per window, hence the lock.
template <typename Draw> QImage sharedPatch(const PatchLook& look, Draw draw) {
    static QMutex lock;
    static std::vector<std::pair<PatchLook, QImage>> patches;
    constexpr std::size_t mostLooks = 16;
    const QMutexLocker locked(&lock);
    for (const auto& [drawnLook, patch] : patches) {
        if (drawnLook == look)
            return patch;
    }
    if (patches.size() >= mostLooks)
        patches.clear();
    patches.emplace_back(look, draw());
    return patches.back().second;
}
} // namespace

BubbleBackground::BubbleBackground(QQuickItem* parent)
    : QQuickPaintedItem(parent) {}

template <typename T> void BubbleBackground::assign(T& member, const T& value) {
    if (member == value)
        return;
    member = value;
    m_patch = QImage();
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

QSizeF BubbleBackground::boxSize() const {
    const qreal m = margin();
    return {width() - 2 * m, height() - 2 * m - m_shadowOffset};
}

// The box of the drawn patch: the corners with a short straight edge between them. The shadow
// is the offset lower, so its upper corners reach that much further down.
QSizeF BubbleBackground::patchBox() const {
    return {2 * cornerRadius + straightEdge, 2 * cornerRadius + 2 * m_shadowOffset + straightEdge};
}

QImage BubbleBackground::drawn(const QSizeF& box, qreal devicePixelRatio) const {
    const qreal m = margin();
    const QSizeF size(box.width() + 2 * m, box.height() + 2 * m + m_shadowOffset);
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF shape(QPointF(m, m), box);
    if (m_shadowColor.alpha() > 0 && m_shadowBlur > 0) {
        QColor layer = m_shadowColor;
        layer.setAlphaF(m_shadowColor.alphaF() / shadowLayers);
        painter.setBrush(layer);
        for (int i = 0; i < shadowLayers; ++i) {
            const qreal grow = m_shadowBlur * (i + 1) / (2.0 * shadowLayers);
            painter.drawPath(
                outline(shape.translated(0, m_shadowOffset).adjusted(-grow, -grow, grow, grow),
                        m_tailOnRight));
        }
    }
    painter.setBrush(m_fill);
    painter.drawPath(outline(shape, m_tailOnRight));
    if (m_frame.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_frame, 1));
        painter.drawPath(outline(shape.adjusted(0.5, 0.5, -0.5, -0.5), m_tailOnRight));
    }
    return image;
}

void BubbleBackground::paint(QPainter* painter) {
    const QSizeF box = boxSize();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const qreal ratio = painter->device()->devicePixelRatio();
    const QSizeF patch = patchBox();
    // A box lower or narrower than its corners has corners of its own size.
    if (box.width() < patch.width() || box.height() < patch.height()) {
        painter->drawImage(QPointF(), drawn(box, ratio));
        return;
    }
    if (m_patch.isNull() || m_patch.devicePixelRatio() != ratio) {
        const PatchLook look{m_fill,         m_frame,       m_shadowColor, m_shadowBlur,
                             m_shadowOffset, m_tailOnRight, ratio};
        m_patch = sharedPatch(look, [&] { return drawn(patch, ratio); });
    }
    const qreal across = margin() + cornerRadius;
    const qreal down = margin() + cornerRadius + m_shadowOffset;
    drawStretched(painter, m_patch, size(), across, down);
}

} // namespace zelk
