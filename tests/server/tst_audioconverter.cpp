// The converter of compatible audio against a stand-in ffmpeg that logs each run, overlapping
// runs, and fails: failures are remembered and conversions wait for their turn.
#include "services/AudioConverter.h"
#include "services/FileStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk::server;

// Runs AudioConverter against a shell script that takes the place of ffmpeg and always fails, so
// the script's own log shows how often it was started and whether two runs overlapped.
// initTestCase() writes the script first, because the test hands its path to the converter. The
// test then compares the answers collected by the callback with the lines that runLog() reads
// back.
class AudioConverterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_log = m_dir.filePath(QStringLiteral("runs.log"));
        m_fakeFfmpeg = m_dir.filePath(QStringLiteral("ffmpeg"));
        QFile script(m_fakeFfmpeg);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The lock is a directory because mkdir fails if it already exists: a run started during
        // another's 0.2 s sleep logs "overlap", and the log then no longer equals three "run"
        // lines.
        const QString lock = m_dir.filePath(QStringLiteral("running"));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "mkdir '%1' 2>/dev/null || echo overlap >> '%2'\n"
                                    "sleep 0.2\n"
                                    "rmdir '%1' 2>/dev/null\n"
                                    "echo run >> '%2'\n"
                                    "exit 1\n")
                         .arg(lock, m_log)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void failedConversionRunsOnceAndConversionsTakeTurns() {
        AudioConverter converter(m_fakeFfmpeg, m_dir.filePath(QStringLiteral("cache")), 1);
        QVERIFY(converter.isAvailable());
        const QList<StoredFile> files = {file("a"), file("b"), file("c")};
        QStringList answers;
        const auto collect = [&](const QString& path) { answers.append(path); };
        for (const StoredFile& source : files)
            converter.convert(source, collect);
        converter.convert(files[0], collect); // joins the queued conversion of the same file
        // Three runs give four answers, since files[0] was asked for twice and its one run answers
        // both calls.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 4, 10000);

        // Nothing waits for these two answers, so a remembered failure has to reach the callback
        // before convert() returns: 4 + 2 = 6.
        converter.convert(files[1], collect);
        converter.convert(files[2], collect);
        QCOMPARE(answers, QStringList(6, QString())); // every answer a failure
        QCOMPARE(runLog(), QStringList({"run", "run", "run"}));
    }

private:
    static StoredFile file(const QString& id) {
        return StoredFile{id, id + QStringLiteral(".ogg"), QStringLiteral("audio/ogg"), 3,
                          QStringLiteral("/nonexistent/") + id};
    }

    QStringList runLog() const {
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_log;
    QString m_fakeFfmpeg;
};

QTEST_GUILESS_MAIN(AudioConverterTest)
#include "tst_audioconverter.moc"
