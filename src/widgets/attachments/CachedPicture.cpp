/*
 * Turns a source address and the item's geometry into a drawn texture in two stages. Source, size
 * and scene changes only schedule a polish; updatePolish then takes the picture from the shared
 * cache or joins a load there. Whatever arrives goes through show into m_picture, which
 * updatePaintNode hands to the scene graph at the next frame. m_load is set only while a result is
 * awaited, and each wait ends either with the load's finished signal or with stopWaiting, which
 * gives the load back to the cache.
 */
#include "widgets/attachments/CachedPicture.h"

#include "widgets/PictureNode.h"

#include "widgets/attachments/PictureCache.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

namespace zelk {

CachedPicture::CachedPicture(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

CachedPicture::~CachedPicture() {
    stopWaiting();
}

void CachedPicture::setSource(const QUrl& source) {
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    polish();
}

void CachedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
        update();
    }
}

void CachedPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

QSize CachedPicture::pixelSize() const {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    return {qCeil(width() * ratio), qCeil(height() * ratio)};
}

// Once per frame at most, so that a view laid out in steps asks for one size only.
void CachedPicture::updatePolish() {
    const PictureKey key{m_source, pixelSize()};
    if (m_source.isEmpty()) {
        stopWaiting();
        m_requested.clear();
        show(QImage(), {});
        setStatus(Null);
        return;
    }
    // An unchanged key stops here even after an error, so a failed picture is asked for again only
    // when its source or pixel size changes.
    if (key.size.isEmpty() || key.text() == m_requested)
        return;
    stopWaiting();
    m_requested = key.text();
    PictureCache& cache = PictureCache::shared();
    if (const QImage held = cache.cached(key); !held.isNull()) {
        show(held, m_source);
        setStatus(Ready);
        return;
    }
    // A resized picture keeps showing until its sharper copy arrives.
    if (m_shownSource != m_source) {
        show(QImage(), {});
        setProgress(0);
        setStatus(Loading);
    }
    m_load = cache.load(key);
    connect(m_load, &PictureLoad::progressChanged, this,
            [this] { setProgress(m_load->progress()); });
    // The cache has already dropped the load when this runs, so the pointer is cleared without a
    // release. When a sharper copy fails, the older picture and its status stay.
    connect(m_load, &PictureLoad::finished, this, [this, source = m_source](const QImage& picture) {
        disconnect(m_load, nullptr, this, nullptr);
        m_load = nullptr;
        if (!picture.isNull()) {
            show(picture, source);
            setStatus(Ready);
        } else if (m_picture.isNull()) {
            setStatus(Error);
        }
    });
}

void CachedPicture::stopWaiting() {
    if (!m_load)
        return;
    disconnect(m_load, nullptr, this, nullptr);
    PictureCache::shared().release(m_load);
    m_load = nullptr;
}

void CachedPicture::show(const QImage& picture, const QUrl& source) {
    m_shownSource = source;
    if (picture.isNull() && m_picture.isNull())
        return;
    m_picture = picture;
    m_pictureChanged = true;
    update();
}

void CachedPicture::setStatus(Status status) {
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void CachedPicture::setProgress(qreal progress) {
    if (qFuzzyCompare(m_progress, progress))
        return;
    m_progress = progress;
    emit progressChanged();
}

QSGNode* CachedPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    QSGImageNode* imageNode = updatePictureNode(*this, node, m_picture, m_pictureChanged);
    if (!imageNode)
        return nullptr;
    // The middle of the picture at the frame's proportions.
    const QSizeF picture = m_picture.size();
    const qreal scale = std::max(width() / picture.width(), height() / picture.height());
    const QSizeF shown(width() / scale, height() / scale);
    // A 400 by 200 picture in a 100 by 100 frame has scale 0.5, so 200 by 200 of its pixels are
    // shown, starting at x = 100.
    imageNode->setSourceRect(QRectF(
        QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
        shown));
    return imageNode;
}

} // namespace zelk
