/*
 * Picks the light or dark colours for a sheet from the theme flag and the luminance of the page
 * behind it.
 */
#include "features/chats/SheetPalette.h"

#include "theme/ZelkTheme.h"

#include <cmath>

namespace zelk {

namespace {
// Undoes the sRGB transfer curve for a channel from 0 to 1; 0.5 becomes about 0.214.
double linearChannel(double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

bool isDarkSetting(bool darkTheme, const QColor& pageBackground) {
    // A grey of 0.5 per channel (about 0.214) stays light, while 0.48 (about 0.196) is dark.
    return darkTheme || relativeLuminance(pageBackground) < 0.2;
}

ZelkThemeColors sheetColors(bool darkTheme, const QColor& pageBackground) {
    return isDarkSetting(darkTheme, pageBackground) ? buildDarkAppTheme().colors
                                                    : buildAppTheme().colors;
}

} // namespace zelk
