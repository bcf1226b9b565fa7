#include "PlatformPlugins.h"
#include "core/StartupTrace.h"
#include "platform/LocalShareService.h"
#include "platform/PlatformChannels.h"
#include "share/SharedArguments.h"
#include "zelkcore.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

// zelk: the program the user starts. It creates the application, registers the platform
// plug-ins and hands over to the app library, whose root object is the single window.
// Closing that window quits (the application's default for its last window).
// `zelk --share PATH_OR_URL…`, `zelk FILE…` and `zelk --share-text TEXT` share into the app;
// when it already runs for this user, the items go to its window and this start ends.
int main(int argc, char* argv[]) {
    zelk::startupTrace::mark("process-start");
    QGuiApplication app(argc, argv);
    // The desktop entry (app.zelk.Messenger.desktop) the desktop files the window, the
    // launcher badge and the notifications under.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.zelk.Messenger"));

    const zelk::SharedArguments shared =
        zelk::SharedArguments::read(QCoreApplication::arguments().mid(1), QDir::currentPath());
    for (const QString& line : shared.refused)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    auto shareService =
        zelk::LocalShareService::claim(zelk::LocalShareService::socketPath(), shared.items);
    if (!shareService)
        return 0;

    registerPlatformPlugins(zelk::PlatformChannels::instance());
    QQmlApplicationEngine engine;
    if (!zelk::start(engine, std::move(shareService)))
        return 1;
    return app.exec();
}
