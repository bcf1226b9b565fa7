#pragma once

#include "zelkcore.h"

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zelk {

// One page of the router's stack: the screen to show for a location and what it gets.
struct ZELKCORE_EXPORT RoutePage {
    Q_GADGET
    QML_VALUE_TYPE(routePage)
    Q_PROPERTY(int key MEMBER key CONSTANT)
    Q_PROPERTY(QString location MEMBER location CONSTANT)
    Q_PROPERTY(QString screen MEMBER screen CONSTANT)
    Q_PROPERTY(QUrl source MEMBER source CONSTANT)
    Q_PROPERTY(QVariantMap properties MEMBER properties CONSTANT)
    Q_PROPERTY(bool sliding MEMBER sliding CONSTANT)

public:
    // Distinct for every page built, so a new location always builds a new screen.
    int key = 0;
    QString location;
    // The screen's name, e.g. "ChatRoomScreen"; "NavigationErrorPage" for a failed match.
    QString screen;
    // The QML file that presents the screen.
    QUrl source;
    // Initial properties of the screen: its path parameters, already decoded.
    QVariantMap properties;
    // Enters from the right edge and leaves to it, instead of the default transition.
    bool sliding = false;
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::RoutePage)
