/*
 * Defines the light and dark colour sets and the linear blend between them. The blend walks a
 * table of member pointers instead of naming each colour, so the table decides which colours take
 * part.
 */
#include "theme/ZelkThemeColors.h"

#include <algorithm>
#include <cmath>

namespace zelk {

// A colour added to the struct must be added here, with the array size raised in both places, and
// to both sets below. One left out of this table would stay an invalid QColor in every blend. A
// size larger than the list would leave null member pointers, which the blend would then follow.
const std::array<QColor ZelkThemeColors::*, 18> ZelkThemeColors::fields = {
    &ZelkThemeColors::pageBackground,   &ZelkThemeColors::surface,
    &ZelkThemeColors::surfaceMuted,     &ZelkThemeColors::border,
    &ZelkThemeColors::textPrimary,      &ZelkThemeColors::textSecondary,
    &ZelkThemeColors::accent,           &ZelkThemeColors::bubbleShadow,
    &ZelkThemeColors::online,           &ZelkThemeColors::ownBubble,
    &ZelkThemeColors::otherBubble,      &ZelkThemeColors::highlightedTile,
    &ZelkThemeColors::inputFill,        &ZelkThemeColors::track,
    &ZelkThemeColors::sheetBackground,  &ZelkThemeColors::chipBackground,
    &ZelkThemeColors::mediaPlaceholder, &ZelkThemeColors::danger,
};

// Values are written as 0xAARRGGBB; the leading FF makes each colour fully opaque. The designated
// initialisers must keep the declaration order of the fields.
ZelkThemeColors ZelkThemeColors::light() {
    return {
        .pageBackground = QColor::fromRgba(0xFFFFFAF5),
        .surface = QColor::fromRgba(0xFFFFFDFC),
        .surfaceMuted = QColor::fromRgba(0xFFF4ECE4),
        .border = QColor::fromRgba(0xFFEAD7C6),
        .textPrimary = QColor::fromRgba(0xFF2F2925),
        .textSecondary = QColor::fromRgba(0xFF97887A),
        .accent = QColor::fromRgba(0xFFDE8644),
        .bubbleShadow = QColor::fromRgba(0xFFA94322),
        .online = QColor::fromRgba(0xFF35B86B),
        .ownBubble = QColor::fromRgba(0xFFF8E6D8),
        .otherBubble = QColor::fromRgba(0xFFFFFFFF),
        .highlightedTile = QColor::fromRgba(0xFFF7E5DD),
        .inputFill = QColor::fromRgba(0xFFFFFDFC),
        .track = QColor::fromRgba(0xFFEAD7C6),
        .sheetBackground = QColor::fromRgba(0xFFFFFCF8),
        .chipBackground = QColor::fromRgba(0xFFF5EFE9),
        .mediaPlaceholder = QColor::fromRgba(0xFFF7EADF),
        .danger = QColor::fromRgba(0xFFCB5D4D),
    };
}

// The online colour equals the light set's, so it stays still during a switch.
ZelkThemeColors ZelkThemeColors::dark() {
    return {
        .pageBackground = QColor::fromRgba(0xFF121009),
        .surface = QColor::fromRgba(0xFF1E1912),
        .surfaceMuted = QColor::fromRgba(0xFF27211A),
        .border = QColor::fromRgba(0xFF332C23),
        .textPrimary = QColor::fromRgba(0xFFEDE8E1),
        .textSecondary = QColor::fromRgba(0xFFB2A391),
        .accent = QColor::fromRgba(0xFFD97240),
        .bubbleShadow = QColor::fromRgba(0xFF5A2E10),
        .online = QColor::fromRgba(0xFF35B86B),
        .ownBubble = QColor::fromRgba(0xFF9B4C21),
        .otherBubble = QColor::fromRgba(0xFF231E16),
        .highlightedTile = QColor::fromRgba(0xFF322015),
        .inputFill = QColor::fromRgba(0xFF231E16),
        .track = QColor::fromRgba(0xFF4A3B2E),
        .sheetBackground = QColor::fromRgba(0xFF1E1912),
        .chipBackground = QColor::fromRgba(0xFF27211A),
        .mediaPlaceholder = QColor::fromRgba(0xFF2A2118),
        .danger = QColor::fromRgba(0xFFE07C6E),
    };
}

QColor lerpColor(const QColor& from, const QColor& to, double t) {
    // Rounds to the nearest step, with halves away from zero: the accent's red goes from 222 to
    // 217, so t = 0.5 gives 219.5 and then 220. The clamp matters only when t leaves 0 to 1: 255
    // towards 18 at t = 1.1 gives -6, which becomes 0.
    const auto channel = [t](int a, int b) {
        return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

ZelkThemeColors ZelkThemeColors::lerp(const ZelkThemeColors& other, double t) const {
    ZelkThemeColors blended;
    // Each entry picks the same field in all three sets, so a colour is only ever mixed with its
    // counterpart.
    for (const auto field : fields)
        blended.*field = lerpColor(this->*field, other.*field, t);
    return blended;
}

} // namespace zelk
