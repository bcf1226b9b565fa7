/*
 * Converts between three spaces: the frame, the shown picture (scaled by k) and the picture's own
 * pixels. A view starts at fitCenter, changes through zoomedView and clampedView, and is turned
 * into pixels by frameRectInPicture, whose result squareRectInside can make square. The functions
 * keep no state.
 */
#include "widgets/cropper/SquareCropGeometry.h"

#include <algorithm>

namespace zelk {

namespace {
// `value` within [low, high]; `low` wins when the range is empty.
qreal bounded(qreal value, qreal low, qreal high) {
    return std::max(low, std::min(value, high));
}
} // namespace

qreal coverScale(const QSizeF& picture, qreal side) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0;
    // The larger ratio wins: 400 by 200 in a frame of 100 gives 0.5, shown as 200 by 100, which
    // fitCenter places at (-50, 0).
    return std::max(side / picture.width(), side / picture.height());
}

SquareCropView fitCenter(const QSizeF& displayed, qreal side) {
    return {1, QPointF((side - displayed.width()) / 2, (side - displayed.height()) / 2)};
}

SquareCropView clampedView(SquareCropView view, const QSizeF& displayed, qreal side) {
    using namespace squarecrop;
    // Zoom is limited first, because the offset's range depends on the zoomed size.
    view.zoom = bounded(view.zoom, minZoom, maxZoom);
    const qreal width = displayed.width() * view.zoom;
    const qreal height = displayed.height() * view.zoom;
    // The picture's left edge may go up to the margin right of the frame's left edge, and its
    // right edge up to the margin left of the frame's right edge; likewise vertically.
    view.offset.setX(bounded(view.offset.x(), side - dragMargin - width, dragMargin));
    view.offset.setY(bounded(view.offset.y(), side - dragMargin - height, dragMargin));
    return view;
}

SquareCropView zoomedView(const SquareCropView& view, qreal factor, const QPointF& anchor,
                          const QSizeF& displayed, qreal side) {
    // Limited before the offset is worked out, so zooming in further at the maximum does not shift
    // the picture.
    const qreal zoom = bounded(view.zoom * factor, squarecrop::minZoom, squarecrop::maxZoom);
    // With offset -50 and zoom 1, anchor 50 lies over point 100; doubling the zoom gives offset 50
    // - 200 = -150, and 100 * 2 - 150 is 50 again.
    const QPointF pictureAnchor = (anchor - view.offset) / view.zoom;
    return clampedView({zoom, anchor - pictureAnchor * zoom}, displayed, side);
}

QRectF frameRectInPicture(const SquareCropView& view, qreal side, const QSizeF& picture) {
    const qreal k = coverScale(picture, side);
    if (k <= 0 || view.zoom <= 0)
        return {};
    // Undoes the offset, the zoom and then k. For the centred 400 by 200 picture, x runs from 50 /
    // 0.5 = 100 to 150 / 0.5 = 300.
    const QPointF topLeft = (QPointF(0, 0) - view.offset) / view.zoom / k;
    const QPointF bottomRight = (QPointF(side, side) - view.offset) / view.zoom / k;
    // A picture dragged partly out of the frame gives a rectangle that is not square, or an empty
    // one.
    const qreal left = bounded(topLeft.x(), 0, picture.width());
    const qreal right = bounded(bottomRight.x(), 0, picture.width());
    const qreal top = bounded(topLeft.y(), 0, picture.height());
    const qreal bottom = bounded(bottomRight.y(), 0, picture.height());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF squareRectInside(const QRectF& rect, const QSizeF& picture) {
    const qreal side = std::max<qreal>(1, std::min(rect.width(), rect.height()));
    const QPointF centre = rect.center();
    // A 60 by 100 rectangle at the origin of that picture becomes a square of 60 at (0, 20). If
    // the picture is smaller than the side, the position falls back to 0.
    const qreal left =
        bounded(centre.x() - side / 2, 0, std::max<qreal>(picture.width() - side, 0));
    const qreal top =
        bounded(centre.y() - side / 2, 0, std::max<qreal>(picture.height() - side, 0));
    return QRectF(left, top, side, side);
}

} // namespace zelk
