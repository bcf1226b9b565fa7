/*
 * Keeps the cropper's picture and view, with decoding and rendering handed to worker threads and
 * resumed here. Placement needs both a picture and a frame side, which may arrive in either order:
 * whichever comes second triggers the reset that centres the picture. Layout, pan and zoom all end
 * in setView, which signals only a real change.
 */
#include "widgets/cropper/SquareImageCropperController.h"

#include "core/StartDetached.h"
#include "widgets/cropper/SquarePictureCodec.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace zelk {

SquareImageCropperController::SquareImageCropperController(QObject* parent)
    : QObject(parent) {}

void SquareImageCropperController::setBytes(const QByteArray& bytes) {
    // The first non-empty bytes stay for good, even when they turn out not to decode.
    if (!m_bytes.isEmpty() || bytes.isEmpty())
        return;
    m_bytes = bytes;
    emit bytesChanged();
    startDetached(decode(bytes), u"decoding a picture to crop"_s);
}

QCoro::Task<> SquareImageCropperController::decode(QByteArray bytes) {
    // Tells after the co_await whether the controller still exists; no member may be touched
    // before that check. The worker's lambda copies the bytes, so it does not depend on the
    // controller either.
    QPointer self = this;
    auto decoding = QtConcurrent::run([bytes] { return decodeBoundedPicture(bytes); });
    const QImage picture = co_await std::move(decoding);
    // A picture that cannot be decoded leaves the page waiting; it can still be left.
    if (!self || picture.isNull())
        co_return;
    m_picture = picture;
    emit decodedChanged();
    if (m_frameSide > 0)
        reset();
}

QSizeF SquareImageCropperController::displayedSize() const {
    const QSizeF size = m_picture.size();
    return size * coverScale(size, m_frameSide);
}

void SquareImageCropperController::ensureInitialTransform(qreal frameSide) {
    // A repeated layout with the same side must not undo the user's pan and zoom.
    if (frameSide == m_frameSide)
        return;
    m_frameSide = frameSide;
    reset();
}

void SquareImageCropperController::reset() {
    setView(zelk::fitCenter(displayedSize(), m_frameSide));
}

void SquareImageCropperController::fitCenter() {
    reset();
}

void SquareImageCropperController::panBy(qreal dx, qreal dy) {
    SquareCropView moved = m_view;
    moved.offset += QPointF(dx, dy);
    setView(clampedView(moved, displayedSize(), m_frameSide));
}

void SquareImageCropperController::zoomBy(qreal factor, qreal anchorX, qreal anchorY) {
    if (factor <= 0)
        return;
    setView(zoomedView(m_view, factor, {anchorX, anchorY}, displayedSize(), m_frameSide));
}

void SquareImageCropperController::setView(const SquareCropView& view) {
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void SquareImageCropperController::crop() {
    if (m_frameSide <= 0 || !isDecoded() || m_cropping)
        return;
    const QRectF framed = frameRectInPicture(m_view, m_frameSide, m_picture.size());
    startDetached(render(m_picture, squareRectInside(framed, m_picture.size())),
                  u"cropping a picture"_s);
}

QCoro::Task<> SquareImageCropperController::render(QImage picture, QRectF source) {
    QPointer self = this;
    // A QCoro task runs at once up to its first suspension, so the flag is set before crop()
    // returns and a second call is turned away.
    setCropping(true);
    auto rendering = QtConcurrent::run(
        [picture, source] { return renderSquarePng(picture, source, outputSide); });
    const QByteArray png = co_await std::move(rendering);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so a failed encoding, which emits nothing, still
    // allows another crop.
    setCropping(false);
    if (!png.isEmpty())
        emit cropped(png);
}

void SquareImageCropperController::setCropping(bool cropping) {
    if (m_cropping == cropping)
        return;
    m_cropping = cropping;
    emit croppingChanged();
}

} // namespace zelk
