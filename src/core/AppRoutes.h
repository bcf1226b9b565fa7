#pragma once

#include "zelkcore.h"

#include <QList>
#include <QString>

namespace zelk {

// One entry of the route table. `:name` in the pattern matches one non-empty path segment
// and hands it, decoded, to the screen as the property `name`.
struct RouteDefinition {
    QString pattern;
    QString screen;
    // The screen's QML file, relative to the Zelk module (qrc:/Zelk/).
    QString qmlFile;
    bool sliding = false;
};

// The app's routes in matching order: the first matching pattern wins.
ZELKCORE_EXPORT const QList<RouteDefinition>& appRoutes();

} // namespace zelk
