/*
 * Builds the light and dark themes from their colour sets and blends two themes for the switch
 * animation. Colours move gradually, but the dark flag cannot, so it flips at the midpoint: 0.49
 * still gives this theme's flag, 0.5 the other's.
 */
#include "theme/ZelkTheme.h"

namespace zelk {

ZelkTheme ZelkTheme::lerp(const ZelkTheme& other, double t) const {
    return {
        .dark = t < 0.5 ? dark : other.dark,
        .colors = colors.lerp(other.colors, t),
        .inputBorder = lerpColor(inputBorder, other.inputBorder, t),
        .accentText = lerpColor(accentText, other.accentText, t),
    };
}

ZelkTheme buildAppTheme() {
    const ZelkThemeColors colors = ZelkThemeColors::light();
    return {
        .dark = false,
        .colors = colors,
        .inputBorder = colors.border,
        .accentText = colors.accent,
    };
}

ZelkTheme buildDarkAppTheme() {
    const ZelkThemeColors colors = ZelkThemeColors::dark();
    return {
        .dark = true,
        .colors = colors,
        .inputBorder = colors.track,
        .accentText = QColor::fromRgba(0xFFFFA76A),
    };
}

} // namespace zelk
