#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QMetaType>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace zelk {

// The app's own colour set, one per theme. `lerp` blends two sets so a theme switch animates.
struct ZELKCORE_EXPORT ZelkThemeColors {
    Q_GADGET
    QML_VALUE_TYPE(zelkThemeColors)
    Q_PROPERTY(QColor pageBackground MEMBER pageBackground CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceMuted MEMBER surfaceMuted CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor bubbleShadow MEMBER bubbleShadow CONSTANT)
    Q_PROPERTY(QColor online MEMBER online CONSTANT)
    Q_PROPERTY(QColor ownBubble MEMBER ownBubble CONSTANT)
    Q_PROPERTY(QColor otherBubble MEMBER otherBubble CONSTANT)
    Q_PROPERTY(QColor highlightedTile MEMBER highlightedTile CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER inputFill CONSTANT)
    Q_PROPERTY(QColor track MEMBER track CONSTANT)
    Q_PROPERTY(QColor sheetBackground MEMBER sheetBackground CONSTANT)
    Q_PROPERTY(QColor chipBackground MEMBER chipBackground CONSTANT)
    Q_PROPERTY(QColor mediaPlaceholder MEMBER mediaPlaceholder CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)

public:
    QColor pageBackground;
    QColor surface;
    QColor surfaceMuted;
    QColor border;
    QColor textPrimary;
    QColor textSecondary;
    QColor accent;
    QColor bubbleShadow;
    QColor online;
    QColor ownBubble;
    QColor otherBubble;
    QColor highlightedTile;
    QColor inputFill;
    QColor track;
    QColor sheetBackground;
    QColor chipBackground;
    QColor mediaPlaceholder;
    QColor danger;

    // Every colour field, in declaration order.
    static const std::array<QColor ZelkThemeColors::*, 18> fields;

    static ZelkThemeColors light();
    static ZelkThemeColors dark();

    // Each colour moved linearly from this set (t = 0) to `other` (t = 1).
    Q_INVOKABLE zelk::ZelkThemeColors lerp(const zelk::ZelkThemeColors& other, double t) const;

    friend bool operator==(const ZelkThemeColors&, const ZelkThemeColors&) = default;
};

// One colour moved linearly, channel by channel, from `from` (t = 0) to `to` (t = 1).
ZELKCORE_EXPORT QColor lerpColor(const QColor& from, const QColor& to, double t);

} // namespace zelk

Q_DECLARE_METATYPE(zelk::ZelkThemeColors)
