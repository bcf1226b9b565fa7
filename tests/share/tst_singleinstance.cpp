/*
 * Runs the built program as separate processes and judges it by its exit status and its error
 * output. The processes share a private home and runtime folder, so they meet each other and not a
 * copy running on the desktop. A test starts one program, waits until it logs that it is
 * listening, and only then starts another that should hand over its items. The processes end after
 * each test, while the folders last for the whole run.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The real program, started twice for one user: the second start hands its items to the
// running one and ends; a socket left by a killed instance is taken over.
class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    // Keeps the processes reachable for cleanup() even when a failed check has left the test
    // early.
    QList<std::shared_ptr<QProcess>> m_started;

    // Starts from the system environment, so settings such as library paths survive, and then
    // overrides what would tie the program to the real user.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_home.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u".config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u".local/share"_s));
        env.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u".cache"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Turns on the info lines that waitForLine() looks for.
        env.insert(u"QT_LOGGING_RULES"_s, u"zelk.share.info=true"_s);
        // No service and no credential store are needed to receive shared items.
        env.insert(u"ZELK_SERVER_URL"_s, u"http://127.0.0.1:1"_s);
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        return env;
    }

    std::shared_ptr<QProcess> startProgram(const QStringList& arguments) {
        auto process = std::make_shared<QProcess>();
        process->setProcessEnvironment(environment());
        // Relative names such as photo.png are looked up from here.
        process->setWorkingDirectory(m_home.path());
        process->start(QStringLiteral(ZELK_PROGRAM), arguments);
        m_started.append(process);
        return process;
    }

    // Everything the process has written to its error output so far.
    static QString errorOutput(QProcess& process) {
        // Reading drains the buffer, so the text is collected in a property: a line that arrives
        // in two pieces still matches. Old lines match again too, so a test needs a different text
        // for each step.
        auto log = process.property("log").toByteArray() + process.readAllStandardError();
        process.setProperty("log", log);
        return QString::fromUtf8(log);
    }

    static bool waitForLine(QProcess& process, const QString& line) {
        // qWaitFor keeps processing events between checks and gives up with false after 20
        // seconds.
        return QTest::qWaitFor([&] { return errorOutput(process).contains(line); }, 20000);
    }

    // Starts a second program with `arguments` and expects it to hand over and end with 0.
    void handOver(const QStringList& arguments) {
        const auto second = startProgram(arguments);
        QVERIFY(second->waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
    }

    void writeFile(const QString& name) {
        QFile file(m_home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("content");
    }

private slots:
    void initTestCase() {
        // The XDG rules want a runtime folder that only its owner can use.
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        writeFile(u"photo.png"_s);
        writeFile(u"notes.pdf"_s);
    }

    void cleanup() {
        for (const auto& process : std::as_const(m_started)) {
            process->kill();
            // Waiting ensures the old process is gone before the next test uses the same runtime
            // folder.
            process->waitForFinished(5000);
        }
        m_started.clear();
    }

    void secondStartHandsItsItemsToTheFirst() {
        const auto first = startProgram({u"--share"_s, u"photo.png"_s});
        QVERIFY2(waitForLine(*first, u"listening for shared items"_s),
                 qPrintable(errorOutput(*first)));

        // Three candidates, but nowhere.txt does not exist, so the first program reports 2 items;
        // the second still ends with 0.
        handOver({u"--share"_s, u"notes.pdf"_s, u"https://zelk.app/x"_s, u"nowhere.txt"_s});
        QVERIFY2(waitForLine(*first, u"received 2 shared items"_s),
                 qPrintable(errorOutput(*first)));
        // A plain second start only brings the window forward.
        handOver({});
        QVERIFY(waitForLine(*first, u"received 0 shared items"_s));
        QCOMPARE(first->state(), QProcess::Running);
    }

    void socketOfAKilledInstanceIsTakenOver() {
        const auto crashed = startProgram({});
        QVERIFY(waitForLine(*crashed, u"listening for shared items"_s));
        crashed->kill();
        QVERIFY(crashed->waitForFinished(5000));
        // QDir::System is needed because sockets are not listed as plain files. Finding exactly
        // one proves that the next start really meets a leftover.
        const QStringList left =
            QDir(m_runtime.path()).entryList({u"zelk-*.sock"_s}, QDir::System | QDir::Files);
        QCOMPARE(left.size(), 1);

        const auto next = startProgram({u"--share"_s, u"photo.png"_s});
        QVERIFY2(waitForLine(*next, u"listening for shared items"_s),
                 qPrintable(errorOutput(*next)));
        handOver({u"--share-text"_s, u"Привет"_s});
        QVERIFY(waitForLine(*next, u"received 1 shared items"_s));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
