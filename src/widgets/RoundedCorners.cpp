/*
 * Finds the colour that hides an item's corners and draws them with it. Changes that can affect
 * the colour schedule a polish, which takes the set colour or searches for the surface beneath,
 * then watches what it found for changes. A changed result schedules a repaint, where one sheet
 * holding all four corners becomes a texture and each piece shows its quarter of it. The radius
 * and colour of the current texture are remembered, so it is rebuilt only when they differ; a
 * remembered radius of -1 forces that.
 */
#include "widgets/RoundedCorners.h"

#include "widgets/SurfaceBelow.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace zelk {

namespace {

// The four corner pieces over one texture, which the node owns.
class CornersNode : public QSGNode {
public:
    // The pieces are deleted with this node as its children, so the array keeps plain pointers.
    explicit CornersNode(QQuickWindow& window) {
        for (auto& piece : pieces) {
            piece = window.createImageNode();
            piece->setFiltering(QSGTexture::Linear);
            appendChildNode(piece);
        }
    }

    void setSheet(QSGTexture* sheet) {
        // One texture serves all four pieces, so it is owned here and not by any of them.
        // Resetting frees the old one, and every piece must get the new one straight after.
        texture.reset(sheet);
        for (auto* piece : pieces)
            piece->setTexture(sheet);
    }

    // Places the pieces in the corners of `size`, each `radius` units square.
    void place(const QSizeF& size, qreal radius) {
        // Half the sheet's width is one corner, so setSheet() must have run before. Corners count
        // top left, top right, bottom left, bottom right: with a 24 pixel sheet, corner 3 shows
        // the 12x12 pixels from 12, 12.
        const qreal pixels = texture->textureSize().width() / 2.0;
        for (int corner = 0; corner < 4; ++corner) {
            const bool right = corner % 2 == 1;
            const bool bottom = corner >= 2;
            pieces[corner]->setRect(QRectF(right ? size.width() - radius : 0,
                                           bottom ? size.height() - radius : 0, radius, radius));
            pieces[corner]->setSourceRect(
                QRectF(right ? pixels : 0, bottom ? pixels : 0, pixels, pixels));
        }
    }

    std::array<QSGImageNode*, 4> pieces{};
    std::unique_ptr<QSGTexture> texture;
};

// Sheets are drawn on the render thread and shared by every item of the same radius and colour.
QImage sharedSheet(int radius, const QColor& color) {
    // Windows may render on threads of their own, so both lookup and insertion happen under the
    // lock. The image is returned by value, because a pointer into the cache could be evicted
    // after the lock is released.
    static QMutex mutex;
    static QCache<QPair<int, QRgb>, QImage> sheets(4 * 1024 * 1024);
    const QMutexLocker lock(&mutex);
    const QPair<int, QRgb> key(radius, color.rgba());
    if (const QImage* sheet = sheets.object(key))
        return *sheet;
    auto* sheet = new QImage(RoundedCorners::cornerSheet(radius, color));
    // Copied before the insertion, which hands the sheet to the cache to keep or delete.
    const QImage drawn = *sheet;
    // The cache refuses an entry costing more than its limit, so a very large sheet is charged the
    // limit itself and pushes out the others instead.
    sheets.insert(key, sheet, int(std::min<qsizetype>(sheet->sizeInBytes(), sheets.maxCost())));
    return drawn;
}

} // namespace

RoundedCorners::RoundedCorners(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void RoundedCorners::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    // The radius has no part in the choice of colour, so a repaint is enough and no new search is
    // made.
    update();
}

void RoundedCorners::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    // Only the polish settles the effective colour, and that schedules the repaint if it changed.
    // An invalid colour, as resetColor() sets, brings back the search for a surface.
    polish();
}

void RoundedCorners::resetColor() {
    setColor(QColor());
}

QImage RoundedCorners::cornerSheet(int radius, const QColor& color) {
    QImage sheet(2 * radius, 2 * radius, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(color);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clear mode erases whatever the ellipse covers, so the brush's colour does not matter, only
    // that it is opaque. Antialiasing leaves the pixels on the edge partly covered.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(0, 0, 2 * radius, 2 * radius));
    return sheet;
}

void RoundedCorners::componentComplete() {
    QQuickItem::componentComplete();
    polish();
}

void RoundedCorners::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    // A new parent or window puts other surfaces beneath the item. Being hidden needs no search;
    // being shown again does.
    if (change == ItemParentHasChanged || change == ItemSceneChange ||
        (change == ItemVisibleHasChanged && data.boolValue))
        polish();
}

void RoundedCorners::geometryChange(const QRectF& next, const QRectF& previous) {
    QQuickItem::geometryChange(next, previous);
    // The size decides both which surfaces are large enough to count and where the pieces go.
    if (next.size() != previous.size()) {
        polish();
        update();
    }
}

void RoundedCorners::updatePolish() {
    lookForSurface();
}

void RoundedCorners::lookAgain() {
    polish();
}

void RoundedCorners::stopWatching() {
    for (const auto& watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
}

void RoundedCorners::lookForSurface() {
    // The old connections go first, or each search would add another set and keep reacting to
    // surfaces no longer beneath.
    stopWatching();
    if (m_color.isValid()) {
        setEffectiveColor(m_color);
        return;
    }
    const SurfaceBelow below = SurfaceBelow::of(*this);
    setEffectiveColor(below.color);
    // Any surface weighed may now decide differently: look again on the next frame.
    const auto again = &RoundedCorners::lookAgain;
    for (const auto& surface : below.looked) {
        if (!surface)
            continue;
        m_watches << connect(surface, &QQuickItem::visibleChanged, this, again)
                  << connect(surface, &QQuickItem::widthChanged, this, again)
                  << connect(surface, &QQuickItem::heightChanged, this, again);
        const QMetaObject* meta = surface->metaObject();
        // The same choice of property as SurfaceBelow::fillOf(), and the two must agree for the
        // watched colour to be the one that was read.
        const int index =
            meta->indexOfProperty(surface->inherits("QQuickRectangle") ? "color" : "fill");
        const QMetaProperty property = meta->property(index);
        // The signal is known only at run time, so it is connected through the meta-object;
        // lookAgain() must stay a slot of that name to be found.
        if (property.hasNotifySignal())
            m_watches << connect(surface, property.notifySignal(), this,
                                 metaObject()->method(metaObject()->indexOfSlot("lookAgain()")));
    }
    if (!below.looked.isEmpty() || !window())
        return;
    m_watches << connect(window(), &QQuickWindow::colorChanged, this, again);
}

void RoundedCorners::setEffectiveColor(const QColor& color) {
    if (m_effectiveColor == color)
        return;
    m_effectiveColor = color;
    emit effectiveColorChanged();
    update();
}

QSGNode* RoundedCorners::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // At most half the shorter side, so the pieces cannot overlap: a radius of 30 on 40x100
    // becomes 20.
    const qreal radius = std::min({m_radius, width() / 2, height() / 2});
    if (radius <= 0 || m_effectiveColor.alpha() == 0) {
        delete old;
        // The texture went with the node, so the next node must not take it for current.
        m_sheetRadius = -1;
        return nullptr;
    }
    auto* node = static_cast<CornersNode*>(old);
    if (!node) {
        node = new CornersNode(*window());
        m_sheetRadius = -1;
    }
    // The sheet is made in device pixels: a radius of 12 at ratio 1.5 needs 18, a sheet of 36x36.
    // A change of ratio thus makes a new sheet even though the radius is the same.
    const int sheetRadius = int(std::ceil(radius * window()->effectiveDevicePixelRatio()));
    if (sheetRadius != m_sheetRadius || m_effectiveColor != m_sheetColor) {
        node->setSheet(
            window()->createTextureFromImage(sharedSheet(sheetRadius, m_effectiveColor)));
        m_sheetRadius = sheetRadius;
        m_sheetColor = m_effectiveColor;
    }
    node->place(size(), radius);
    return node;
}

} // namespace zelk
