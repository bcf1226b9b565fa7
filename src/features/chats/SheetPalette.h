#pragma once

#include "theme/ZelkThemeColors.h"
#include "zelkcore.h"

#include <QColor>

// Which colour set a sheet drawn over a screen uses.
namespace zelk {

// Relative luminance of an sRGB colour, 0 for black to 1 for white (alpha ignored).
ZELKCORE_EXPORT double relativeLuminance(const QColor& colour);

// A dark setting: the dark theme, or any theme whose page background is dark enough
// (relative luminance below 0.2), as while a theme switch is halfway.
ZELKCORE_EXPORT bool isDarkSetting(bool darkTheme, const QColor& pageBackground);

// The light or the dark colour set for that setting.
ZELKCORE_EXPORT ZelkThemeColors sheetColors(bool darkTheme, const QColor& pageBackground);

} // namespace zelk
