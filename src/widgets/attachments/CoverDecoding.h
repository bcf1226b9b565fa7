#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace zelk {

// Decodes a picture at the smallest size that still covers `box` (in pixels) with its aspect
// kept, turned upright as its camera recorded; never larger than the picture itself. A JPEG is
// scaled while it decodes, so a photo of many megapixels costs what the frame shows. A null
// image when the bytes are no picture. Slow: call it off the window's thread.
ZELKCORE_EXPORT QImage decodeToCover(const QByteArray& bytes, QSize box);

} // namespace zelk
