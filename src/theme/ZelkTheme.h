#pragma once

#include "theme/ZelkThemeColors.h"
#include "zelkcore.h"

#include <QColor>
#include <QMetaType>
#include <QtQml/qqmlregistration.h>

namespace zelk {

// A whole theme: the app's colour set plus the few control colours that differ from it.
struct ZELKCORE_EXPORT ZelkTheme {
    Q_GADGET
    QML_VALUE_TYPE(zelkTheme)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(zelk::ZelkThemeColors colors MEMBER colors CONSTANT)
    Q_PROPERTY(QColor inputBorder MEMBER inputBorder CONSTANT)
    Q_PROPERTY(QColor accentText MEMBER accentText CONSTANT)

public:
    bool dark = false;
    ZelkThemeColors colors;
    // Outline of filled inputs when not focused.
    QColor inputBorder;
    // Floating labels, outlined and text buttons.
    QColor accentText;

    ZelkTheme lerp(const ZelkTheme& other, double t) const;

    friend bool operator==(const ZelkTheme&, const ZelkTheme&) = default;
};

ZELKCORE_EXPORT ZelkTheme buildAppTheme();
ZELKCORE_EXPORT ZelkTheme buildDarkAppTheme();

} // namespace zelk

Q_DECLARE_METATYPE(zelk::ZelkTheme)
