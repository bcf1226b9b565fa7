/*
 * Checks how ServerConfig::resolve picks the server address from several sources. The command line
 * beats the environment, the environment beats the settings, and a built-in local address is used
 * when none of them gives a value. All sources come in as arguments, so the rows need no real
 * environment or settings file.
 */
#include "core/ServerConfig.h"

#include <QTest>

using zelk::ServerConfig;

class ServerConfigTest : public QObject {
    Q_OBJECT

private slots:
    void firstGivenSourceWins_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QUrl>("expected");

        const QStringList plain{"zelk"};
        QTest::newRow("nothing given") << plain << ""
                                       << "" << QUrl("http://127.0.0.1:8787");
        QTest::newRow("settings file") << plain << ""
                                       << "https://s.example" << QUrl("https://s.example");
        QTest::newRow("environment over settings")
            << plain << "http://env:9000/"
            << "https://s.example" << QUrl("http://env:9000");
        QTest::newRow("command line over all")
            << QStringList{"zelk", "--server", "http://cli:1"} << "http://env:9000"
            << "https://s" << QUrl("http://cli:1");
        // The option may be joined to its value by an equals sign or followed by it as a separate
        // argument. Both forms must work.
        QTest::newRow("command line with equals sign")
            << QStringList{"zelk", "--server=http://cli:2/"} << ""
            << "" << QUrl("http://cli:2");
        // An option that resolve does not know must neither stop the search nor hide the --server
        // after it.
        QTest::newRow("unknown options ignored")
            << QStringList{"zelk", "--verbose", "--server", "http://cli:3"} << ""
            << "" << QUrl("http://cli:3");
        // Text made only of spaces counts as not given, so the search goes on to the next source
        // and here reaches the default.
        QTest::newRow("blank values skipped") << plain << "  "
                                              << " " << QUrl("http://127.0.0.1:8787");
    }

    void firstGivenSourceWins() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, settings);
        QFETCH(QUrl, expected);
        QCOMPARE(ServerConfig::resolve(arguments, environment, settings), expected);
    }
};

QTEST_GUILESS_MAIN(ServerConfigTest)
#include "tst_serverconfig.moc"
