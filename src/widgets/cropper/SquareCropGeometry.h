#pragma once

#include "zelkcore.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The geometry of choosing a square part of a picture behind a square frame of side s.
// The picture is shown at k = max(s / W, s / H) so that it covers the frame, then moved and
// zoomed: a point p of the shown picture lands at `offset + zoom * p` in the frame.
namespace zelk {

struct ZELKCORE_EXPORT SquareCropView {
    qreal zoom = 1;
    QPointF offset;

    bool operator==(const SquareCropView&) const = default;
};

namespace squarecrop {
inline constexpr qreal minZoom = 1;
inline constexpr qreal maxZoom = 6;
// How far beyond the frame's edges the picture may be dragged, in frame units.
inline constexpr qreal dragMargin = 1000;
} // namespace squarecrop

// k for a picture of `picture` pixels in a frame of side `side`; 0 for an empty picture.
ZELKCORE_EXPORT qreal coverScale(const QSizeF& picture, qreal side);

// The initial placement: the shown picture (`displayed` = picture · k) centred at 1×.
ZELKCORE_EXPORT SquareCropView fitCenter(const QSizeF& displayed, qreal side);

// `view` with the zoom kept between the limits and the offset within the drag margin.
ZELKCORE_EXPORT SquareCropView clampedView(SquareCropView view, const QSizeF& displayed,
                                           qreal side);

// `view` zoomed by `factor` keeping the frame point `anchor` over the same picture point.
ZELKCORE_EXPORT SquareCropView zoomedView(const SquareCropView& view, qreal factor,
                                          const QPointF& anchor, const QSizeF& displayed,
                                          qreal side);

// The part of the picture (in its pixels) the frame covers, clamped to the picture.
ZELKCORE_EXPORT QRectF frameRectInPicture(const SquareCropView& view, qreal side,
                                          const QSizeF& picture);

// The largest square of `rect`'s shorter side (at least 1) around its centre, moved to lie
// inside a picture of `picture` pixels.
ZELKCORE_EXPORT QRectF squareRectInside(const QRectF& rect, const QSizeF& picture);

} // namespace zelk
