#pragma once

#include "zelkcore.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace zelk {

// The app's font family "ZelkRoboto": Roboto, then the fallback list for glyphs Roboto lacks
// (colour emoji first). Sizes are logical pixels, so system text scaling never applies.
class ZELKCORE_EXPORT AppFonts {
public:
    static inline const QString family = QStringLiteral("ZelkRoboto");

    static QStringList fallbackFamilies();
    // Makes "ZelkRoboto" resolve and sets it as the application's default font.
    static void install();
    // A font of the app's family at `pixelSize` logical pixels.
    static QFont font(int pixelSize, int weight = QFont::Normal);
};

} // namespace zelk
