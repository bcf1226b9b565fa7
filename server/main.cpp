/*
 * Starts the service from the command line: options are declared, parsed and checked, copied into
 * DevServerOptions and handed to a DevServer, which then runs on the Qt event loop. Once it
 * listens, its address, port and data folder go to standard output, while failures go to standard
 * error. Exit code 2 means unusable numbers on the command line; 1 means that the server could not
 * start or an exception ended it.
 */
#include "DevServer.h"
#include "demo/DemoSeeder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using zelk::server::DemoSeeder;
using zelk::server::DevServer;
using zelk::server::DevServerOptions;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local ZELK service."));
    parser.addHelpOption();
    // A default-constructed set supplies the defaults for host, port and demo password, so they
    // are defined in one place.
    const DevServerOptions defaults;
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to bind."),
                                  QStringLiteral("address"), defaults.host);
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QString::number(defaults.port));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder for the database and the files."),
                                  QStringLiteral("dir"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Create the demo users and chats once."));
    const QCommandLineOption demoPassword(QStringLiteral("demo-password"),
                                          QStringLiteral("Password of the demo users."),
                                          QStringLiteral("password"), defaults.demoPassword);
    const QCommandLineOption maxUpload(QStringLiteral("max-upload-mb"),
                                       QStringLiteral("Largest accepted upload, in MiB."),
                                       QStringLiteral("mb"), QStringLiteral("50"));
    const QCommandLineOption ffmpeg(QStringLiteral("ffmpeg"),
                                    QStringLiteral("The ffmpeg program for compatible audio."),
                                    QStringLiteral("path"));
    parser.addOptions({host, port, data, demo, demoPassword, maxUpload, ffmpeg});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options that were declared.
    parser.process(app);

    QTextStream err(stderr);
    DevServerOptions options;
    options.host = parser.value(host);
    // A failed conversion yields 0, which is a valid port here, so only the flag tells "abc" from
    // "0".
    bool portOk = false;
    const uint portValue = parser.value(port).toUInt(&portOk);
    bool uploadOk = false;
    const qint64 uploadMb = parser.value(maxUpload).toLongLong(&uploadOk);
    // The range is checked on the wider type before the cast to 16 bits; 70000 would otherwise
    // wrap to 4464.
    if (!portOk || portValue > 65535 || !uploadOk || uploadMb <= 0) {
        err << "zelk-devserver: --port needs 0-65535 and --max-upload-mb a positive number\n";
        return 2;
    }
    options.port = static_cast<quint16>(portValue);
    options.dataDir = parser.value(data);
    options.demo = parser.isSet(demo);
    options.demoPassword = parser.value(demoPassword);
    // MiB to bytes: the default 50 becomes 52428800.
    options.maxUploadBytes = uploadMb * 1024 * 1024;
    options.ffmpegPath = parser.value(ffmpeg);

    try {
        // Declared after app and inside the try block, so the server is destroyed before the
        // application object and exceptions from its constructor are reported below.
        DevServer server(options);
        if (!server.listen()) {
            err << "zelk-devserver: cannot listen on " << options.host << ':' << options.port
                << '\n';
            return 1;
        }
        QTextStream out(stdout);
        // Address, port and folder are read back from the server rather than from the local
        // options: with --port 0 the real port is known only after listening.
        out << "zelk-devserver listening on " << server.baseUrl().toString() << '\n'
            << "port " << server.port() << '\n'
            << "data " << server.options().dataDir << '\n';
        // The demo account is meant to be shared: its password is printed on purpose.
        if (options.demo) {
            out << "demo login " << DemoSeeder::kDemoUserId << " password " << options.demoPassword
                << '\n';
        }
        // exec blocks until the application quits, so without this flush a program waiting for
        // these lines could see nothing.
        out.flush();
        return app.exec();
    } catch (const std::exception& error) {
        err << "zelk-devserver: " << error.what() << '\n';
        return 1;
    }
}
