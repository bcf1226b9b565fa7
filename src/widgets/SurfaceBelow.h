#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QQuickItem;

namespace zelk {

// The plain colour drawn under an item: the nearest opaque filled surface (a rectangle, or an
// item with a `fill` colour such as a message bubble's background) among the siblings drawn
// before it and its ancestors, at least as large as the item, else the window's colour.
// `looked` lists every surface weighed on the way, so a caller can look again when one of
// them shows, hides, resizes or changes colour.
struct ZELKCORE_EXPORT SurfaceBelow {
    QColor color;
    QList<QPointer<QQuickItem>> looked;

    static SurfaceBelow of(const QQuickItem& item);
    // The opaque colour `item` fills itself with, or an invalid colour.
    static QColor fillOf(const QQuickItem& item);
};

} // namespace zelk
