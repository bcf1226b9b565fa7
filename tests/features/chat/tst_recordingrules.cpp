/*
 * Checks the pure rules behind voice and video recordings: label texts, note lengths, the clock,
 * the choice of a file extension and the move of a finished clip into the drafts folder. The first
 * four are table tests, where a _data slot fills rows and the slot of the same name runs once per
 * row against a single call. The persist tests work on real files in temporary folders and wait
 * for an asynchronous task. Time comes in as an argument, so no result depends on the system
 * clock.
 */
#include "features/chat/RecordingFixture.h"
#include "features/chat/RecordingRules.h"
#include "features/chat/VideoNoteDraft.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
namespace recording = zelk::recording;

// QFETCH and addColumn go through the meta-type system, which must be told of these types. The
// macro has to stand at global scope, before the first use of the type in a column.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {
// Plays the part of "now" in the label and duration tests; rows put the start of a recording
// before it by a known offset, e.g. start minus 12.9 s for a recording that has run 12.9 s.
const QDateTime start(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC);
// Goes into the draft's file name, so the expected name can be built in the test instead of being
// searched for.
constexpr qint64 micros = 1765854000123456;

// The file is flushed and closed when the local QFile goes out of scope, so the bytes are on disk
// once the helper returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class RecordingRulesTest : public QObject {
    Q_OBJECT

private slots:
    void recordingLabel_data() {
        QTest::addColumn<bool>("preparing");
        QTest::addColumn<std::optional<QDateTime>>("startedAt");
        QTest::addColumn<QString>("label");
        QTest::newRow("preparing")
            << true << std::optional<QDateTime>() << u"Подготовка записи..."_s;
        // An absent start is a valid state after preparing: the label then leaves out the seconds
        // instead of showing zero.
        QTest::newRow("start unknown")
            << false << std::optional<QDateTime>() << u"Идёт запись..."_s;
        // 12 900 ms elapsed shows as 12s: the part of a second is cut off, not rounded up to 13.
        QTest::newRow("running") << false << std::optional(start.addMSecs(-12900))
                                 << u"Идёт запись • 12s"_s;
    }

    void recordingLabel() {
        QFETCH(bool, preparing);
        QFETCH(std::optional<QDateTime>, startedAt);
        QFETCH(QString, label);
        QCOMPARE(recording::recordingLabel(preparing, startedAt, start), label);
    }

    void voiceNoteDuration_data() {
        QTest::addColumn<std::optional<QDateTime>>("startedAt");
        QTest::addColumn<int>("seconds");
        // Zero is kept for an unknown start; a known one gives at least 1, as the next row shows.
        QTest::newRow("start unknown") << std::optional<QDateTime>() << 0;
        QTest::newRow("a fraction of a second") << std::optional(start.addMSecs(-300)) << 1;
        // 5900 ms gives 5, so the lower limit of 1 does not mean rounding up in general.
        QTest::newRow("whole seconds") << std::optional(start.addMSecs(-5900)) << 5;
        // 7200 s have passed, but the length is capped at one hour, 3600.
        QTest::newRow("over an hour") << std::optional(start.addSecs(-7200)) << 3600;
    }

    void voiceNoteDuration() {
        QFETCH(std::optional<QDateTime>, startedAt);
        QFETCH(int, seconds);
        QCOMPARE(recording::voiceNoteDuration(startedAt, start), seconds);
    }

    void videoNoteClock_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("clock");
        QTest::newRow("start") << 0 << u"0:00"_s;
        QTest::newRow("under a minute") << 7 << u"0:07"_s;
        // 130 s is 2 * 60 + 10, hence 2:10; seconds take two digits, minutes one. That single
        // digit is why 599, or 9:59, is the largest value shown and 3600 stays there.
        QTest::newRow("over two minutes") << 130 << u"2:10"_s;
        QTest::newRow("last shown") << 599 << u"9:59"_s;
        QTest::newRow("beyond") << 3600 << u"9:59"_s;
        // A start that lies after "now" would give a negative count; the clock holds at 0:00.
        QTest::newRow("negative") << -3 << u"0:00"_s;
    }

    void videoNoteClock() {
        QFETCH(int, seconds);
        QFETCH(QString, clock);
        QCOMPARE(recording::videoNoteClock(seconds), clock);
    }

    void extensionForVideoDraft_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<QString>("extension");
        // The row's stream operator needs the exact type of the column, so the empty case is a
        // typed optional and not std::nullopt.
        const std::optional<QString> none;
        QTest::newRow("own extension, any case") << u"clip.MOV"_s << none << u".mov"_s;
        QTest::newRow("own beats type")
            << u"clip.webm"_s << std::optional(u"video/mp4"_s) << u".webm"_s;
        // The limit counts the dot: ".abcdefg" is eight characters and is kept, ".abcdefgh" in the
        // next row is nine and is passed over for the type's extension.
        QTest::newRow("eight characters") << u"a.abcdefg"_s << none << u".abcdefg"_s;
        QTest::newRow("too long") << u"a.abcdefgh"_s << std::optional(u"video/webm"_s)
                                  << u".webm"_s;
        // A lone dot counts as no extension, so the type decides, and it is matched without regard
        // to case.
        QTest::newRow("trailing dot")
            << u"clip."_s << std::optional(u"video/QuickTime"_s) << u".mov"_s;
        QTest::newRow("no extension, quicktime")
            << u"REC0001"_s << std::optional(u"video/quicktime"_s) << u".mov"_s;
        QTest::newRow("no extension, no type") << u"REC0001"_s << none << u".mp4"_s;
        // A type without an extension of its own ends in the same .mp4 fallback as no type at all.
        QTest::newRow("no extension, other type")
            << u"REC0001"_s << std::optional(u"video/x-matroska"_s) << u".mp4"_s;
    }

    void extensionForVideoDraft() {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, type);
        QFETCH(QString, extension);
        QCOMPARE(recording::extensionForVideoDraft(name, type), extension);
    }

    // The recorder's file becomes "video-note-<µs><extension>" in the folder and is itself
    // deleted; the draft keeps the recorder's type, else the one its name suggests.
    void persistVideoNoteDraft_data() {
        QTest::addColumn<QString>("recordedName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("asAddress");
        QTest::addColumn<QString>("draftName");
        QTest::addColumn<QString>("draftType");
        // %1 in the draft name is filled with micros by the test, since the number is part of the
        // name.
        QTest::newRow("camera clip") << u"pelto-video-1.mp4"_s << u"video/mp4"_s << false
                                     << u"video-note-%1.mp4"_s << u"video/mp4"_s;
        QTest::newRow("upper-case extension, no type")
            << u"clip.MOV"_s << QString() << false << u"video-note-%1.mov"_s
            << u"video/quicktime"_s;
        QTest::newRow("given as an address") << u"REC0001"_s << u"video/quicktime"_s << true
                                             << u"video-note-%1.mov"_s << u"video/quicktime"_s;
    }

    void persistVideoNoteDraft() {
        QFETCH(QString, recordedName);
        QFETCH(QString, type);
        QFETCH(bool, asAddress);
        QFETCH(QString, draftName);
        QFETCH(QString, draftType);
        // Source and target are separate folders, as when a camera writes to its own place; the
        // test can then tell the copy from the original. Both are removed at the end of the row.
        QTemporaryDir camera;
        QTemporaryDir folder;
        const QString recordedPath = camera.filePath(recordedName);
        writeFile(recordedPath, "clip");
        const zelk::RecordedFile recorded{asAddress ? u"file://"_s + recordedPath : recordedPath,
                                          recordedName, type};

        const zelk::RecordedFile draft = zelk::test::awaitValue(recording::persistVideoNoteDraft(
            recorded, folder.path(), micros, zelk::test::guessMimeType));
        const QString expectedName = draftName.arg(micros);
        QCOMPARE(draft.name, expectedName);
        QCOMPARE(draft.path, folder.filePath(expectedName));
        QCOMPARE(draft.mimeType, draftType);
        QFile copy(draft.path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("clip"));
        QVERIFY(!QFile::exists(recordedPath));
    }

    // With nothing to copy, the recording comes back as it was given: its path and name stay, the
    // empty type is not filled in from the name, and no file appears in the folder.
    void persistMissingFileUnchanged() {
        QTemporaryDir folder;
        const zelk::RecordedFile recorded{folder.filePath(u"gone.mp4"_s), u"gone.mp4"_s, {}};
        const zelk::RecordedFile draft = zelk::test::awaitValue(recording::persistVideoNoteDraft(
            recorded, folder.path(), micros, zelk::test::guessMimeType));
        QCOMPARE(draft.path, recorded.path);
        QCOMPARE(draft.name, recorded.name);
        QCOMPARE(draft.mimeType, QString());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    // A folder that cannot take the copy fails, and the recording itself is kept.
    void persistIntoUnwritableFolder() {
        QTemporaryDir camera;
        const QString recordedPath = camera.filePath(u"clip.mp4"_s);
        writeFile(recordedPath, "clip");
        // await is used in place of awaitValue because the outcome itself, with its error, is
        // under test. On Linux no folder can be made under /proc, even by root, so the copy fails
        // for every user.
        const auto persisted = zelk::test::await(
            recording::persistVideoNoteDraft(zelk::RecordedFile::at(recordedPath), u"/proc/zelk"_s,
                                             micros, zelk::test::guessMimeType));
        QVERIFY(persisted.error);
        QVERIFY(QFile::exists(recordedPath));
    }
};

// Files and tasks need an event loop but no window, so a QCoreApplication is enough. The class is
// declared in a .cpp file, so its moc output is included after it.
QTEST_GUILESS_MAIN(RecordingRulesTest)
#include "tst_recordingrules.moc"
