#include "zelkcore.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    if (!zelk::start(engine))
        return 1;
    return app.exec();
}
