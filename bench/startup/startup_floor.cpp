// The floor of start-up: the least a Qt Quick Controls app can do before its first screen is
// on the display, an empty window with a sign-in form in the same controls style and at the
// app's first window size. It prints the same start-up marks as the app (ZELK_STARTUP_TRACE=1),
// so that run-startup-bench.py puts the two side by side.
#include "core/StartupTrace.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
    zelk::startupTrace::mark("process-start");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    zelk::startupTrace::mark("engine-created");
    engine.load(QUrl(QStringLiteral("qrc:/StartupFloor/FloorWindow.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    zelk::startupTrace::mark("root-loaded");
    zelk::startupTrace::watchWindow(window);
    // The form is the window's first screen: it is drawn in the first frame.
    zelk::startupTrace::markNextFrame("first-screen-drawn");
    window->show();
    return app.exec();
}
