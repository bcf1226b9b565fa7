#include "zelkcore.h"

#include <QQmlApplicationEngine>

namespace zelk {

bool start(QQmlApplicationEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Zelk/PeltoMobileApp.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace zelk
