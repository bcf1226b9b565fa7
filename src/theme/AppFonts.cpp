#include "theme/AppFonts.h"

#include <QGuiApplication>

namespace zelk {

QStringList AppFonts::fallbackFamilies() {
    return {
        QStringLiteral("NotoColorEmoji"), QStringLiteral("Apple Color Emoji"),
        QStringLiteral("Segoe UI Emoji"), QStringLiteral("Noto Color Emoji"),
        QStringLiteral("Roboto"),         QStringLiteral("SF Pro Text"),
        QStringLiteral("Arial"),          QStringLiteral("Helvetica Neue"),
    };
}

void AppFonts::install() {
    QFont::insertSubstitutions(family, QStringList{QStringLiteral("Roboto")} + fallbackFamilies());
    QGuiApplication::setFont(font(14));
}

QFont AppFonts::font(int pixelSize, int weight) {
    QFont font;
    // Roboto right after the alias: otherwise the first fallback, an emoji font, would also
    // supply the glyphs Roboto has, such as the space.
    font.setFamilies(QStringList{family, QStringLiteral("Roboto")} + fallbackFamilies());
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return font;
}

} // namespace zelk
