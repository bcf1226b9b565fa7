#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

// Decoding a picture for the square cropper and encoding its chosen square. Both are slow for
// large pictures and run off the UI thread.
namespace zelk {

// The longest side a picture is decoded at: enough for a 512-pixel square, and a huge picture
// (20 000 × 20 000) is read scaled down instead of being unpacked whole.
inline constexpr int maxDecodedSide = 4096;

// The picture in `bytes`, turned upright, scaled down so that neither side exceeds `maxSide`;
// a null image when the bytes are not a picture.
ZELKCORE_EXPORT QImage decodeBoundedPicture(const QByteArray& bytes, int maxSide = maxDecodedSide);

// The part `source` of `picture` drawn over a `side` × `side` image with smooth filtering,
// as PNG bytes.
ZELKCORE_EXPORT QByteArray renderSquarePng(const QImage& picture, const QRectF& source,
                                           int side = 512);

} // namespace zelk
