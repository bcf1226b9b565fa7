#include "PlatformPlugins.h"
#include "platform/PlatformChannels.h"
#include "zelkcore.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

// zelk: the program the user starts. It creates the application, registers the platform
// plug-ins and hands over to the app library, whose root object is the single window.
// Closing that window quits (the application's default for its last window).
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // The desktop entry (app.zelk.Messenger.desktop) the desktop files the window, the
    // launcher badge and the notifications under.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.zelk.Messenger"));
    registerPlatformPlugins(zelk::PlatformChannels::instance());

    QQmlApplicationEngine engine;
    if (!zelk::start(engine))
        return 1;
    return app.exec();
}
