#pragma once

#include "zelkcore.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

namespace zelk::WindowPlacement {

// Where the main window opens, as the geometry of its content: the remembered geometry, else
// `preferred` centred, shrunk to fit `available` (the screen's area free of panels) less
// `frame`, the room the desktop's title bar and borders take around the content, and moved
// inside it. A laptop may have 768 px of height or less.
ZELKCORE_EXPORT QRect fit(const std::optional<QRect>& remembered, const QRect& available,
                          const QSize& preferred, const QMargins& frame);

// The stored text form "x,y,width,height"; nothing for text that is not four integers with
// a positive size.
ZELKCORE_EXPORT std::optional<QRect> fromText(const QString& text);
ZELKCORE_EXPORT QString toText(const QRect& geometry);

} // namespace zelk::WindowPlacement
