/*
 * Shows one picture, fetched in the background, in the centred square of an item. Changes of
 * address, size, window or pixel ratio only schedule a polish, where they are compared with the
 * last request and a new one is made if they differ. The answer is taken at once or through the
 * watcher, sets the status and schedules a repaint, which uploads it as a texture. The last
 * requested address and size, with the waiting flag, decide whether an answer still counts.
 */
#include "widgets/RoundPicture.h"

#include "widgets/RoundPictures.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>

namespace zelk {

namespace {

// The picture's node, owning the texture it draws.
class PictureNode : public QSGNode {
public:
    explicit PictureNode(QQuickWindow& window)
        : image(window.createImageNode()) {
        image->setFiltering(QSGTexture::Linear);
        appendChildNode(image);
    }

    void setPicture(QSGTexture* picture) {
        // The image node does not own its texture by default, so the old one is freed here. The
        // next line must follow, or the image would keep pointing to a deleted texture.
        texture.reset(picture);
        image->setTexture(picture);
    }

    QSGImageNode* image;
    std::unique_ptr<QSGTexture> texture;
};

} // namespace

RoundPicture::RoundPicture(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
        // A picture asked for before the address went blank or changed is not shown.
        if (!m_waiting || m_requestedSource != m_source)
            return;
        m_waiting = false;
        takeResult(m_watcher.future());
    });
}

void RoundPicture::setSource(const QUrl& source) {
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    polish();
}

QSize RoundPicture::pixelSize() const {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so the picture is not short of pixels: a side of 30.5 at ratio 1.25 is 38.125 and
    // becomes 39. A zero side gives an empty size, which updatePolish() treats as nothing to show.
    const int side = int(std::ceil(std::min(width(), height()) * ratio));
    return {side, side};
}

void RoundPicture::componentComplete() {
    QQuickItem::componentComplete();
    polish();
}

void RoundPicture::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

void RoundPicture::geometryChange(const QRectF& next, const QRectF& previous) {
    QQuickItem::geometryChange(next, previous);
    if (next.size() != previous.size()) {
        polish();
        // The repaint is needed even when the picture stays the same: going from 40x40 to 60x40
        // keeps the side of 40 but moves the square 10 to the right.
        update();
    }
}

// Asks for the picture once per frame at most, when the address or the shown size changed.
void RoundPicture::updatePolish() {
    const QSize pixels = pixelSize();
    if (m_source.isEmpty() || pixels.isEmpty()) {
        // Forgetting the request lets the same address be asked for again later, and clearing the
        // flag makes the watcher ignore an answer still under way.
        m_requestedSource.clear();
        m_requested = {};
        m_waiting = false;
        take({});
        return;
    }
    if (m_requested == pixels && m_requestedSource == m_source)
        return;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    // Noted before the outcome is known, so a failed picture is not asked for again until the
    // address or size changes or is cleared. Without an engine nothing is noted, and the next
    // polish tries again.
    m_requested = pixels;
    m_requestedSource = m_source;
    const QFuture<QImage> picture =
        RoundPictures::request(m_source, pixels, *engine->networkAccessManager());
    // A picture made already shows in this very frame: a card scrolled in never flashes its
    // initials first.
    m_waiting = !picture.isFinished();
    if (!m_waiting) {
        takeResult(picture);
        return;
    }
    // The former picture is kept and stays drawn until the new answer replaces it.
    setStatus(Loading);
    m_watcher.setFuture(picture);
}

void RoundPicture::takeResult(const QFuture<QImage>& picture) {
    // A future that ended without a result has nothing to read; it counts as a null picture and so
    // as an error.
    take(picture.resultCount() > 0 ? picture.result() : QImage());
}

void RoundPicture::take(const QImage& picture) {
    m_picture = picture;
    m_pictureChanged = true;
    setStatus(m_source.isEmpty() ? Null : picture.isNull() ? Error : Ready);
    update();
}

void RoundPicture::setStatus(Status status) {
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

QSGNode* RoundPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PictureNode*>(old);
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode(*window());
        // A new node has no texture yet, so the picture is uploaded even if it was drawn before.
        m_pictureChanged = true;
    }
    if (m_pictureChanged) {
        node->setPicture(window()->createTextureFromImage(m_picture));
        m_pictureChanged = false;
    }
    const qreal side = std::min(width(), height());
    node->image->setRect(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    return node;
}

} // namespace zelk
