/*
 * Drives a VoiceNoteRecorder through presses, level readings, failures and cancels, with an
 * in-memory microphone in place of a real one. A test builds its own Voice, sets the startStep,
 * stopStep or cancelStep it needs, then presses. The first press starts the recorder and the
 * second stops it. The outcome is read back from the fixture as a sent attachment, an error line
 * or the files left in its folder. Starting and stopping finish later through the event loop, so
 * results are awaited with the QTRY macros, while state that must change at once is checked right
 * after the call.
 */
#include "features/chat/RecordingFixture.h"
#include "features/chat/VoiceNoteRecorder.h"
#include "platform/InMemoryAudioRecorder.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using zelk::InMemoryAudioRecorder;
using zelk::VoiceNoteRecorder;

namespace {
// One conversation's voice recording over an in-memory microphone.
struct Voice {
    // Declared first and so destroyed last: the voice below is built on this fixture's links and
    // must go before it.
    zelk::test::RecordingFixture fixture;
    // Not owned: the recorder belongs to voice, so this pointer dangles once voice is reset.
    InMemoryAudioRecorder* microphone = nullptr;
    std::unique_ptr<VoiceNoteRecorder> voice;

    Voice() {
        auto recorder = std::make_unique<InMemoryAudioRecorder>();
        // Taken before the move below, after which recorder is null.
        microphone = recorder.get();
        voice = std::make_unique<VoiceNoteRecorder>(std::move(recorder), fixture.links());
        // Short limits keep the timeout case quick: the 500 ms stop in failedStops overruns 100
        // ms, while the 20 and 50 ms delays of the other tests stay under it. A longer delay in
        // those tests would turn them into timeouts.
        voice->setTimeLimits(100ms, 100ms);
    }

    // Presses the voice button and waits until the recording runs or has given up.
    void press() {
        voice->toggleAudioRecording();
        // When this wait fails, the macro leaves press() and not the calling test, which then runs
        // on to its own checks.
        QTRY_VERIFY(!voice->isPreparingRecording());
    }
};
} // namespace

class VoiceNoteRecorderTest : public QObject {
    Q_OBJECT

private slots:
    // Idle, preparing, recording, idle by the second press: the file goes out as a voice
    // message and stays in the temporary folder.
    void recordsAndSends() {
        Voice v;
        // Without a delay the preparing state could be over before the checks below see it.
        v.microphone->startStep.delay = 20ms;
        // Connected before the first press so that the step from idle to preparing is counted. The
        // final count of three also shows that a level reading and the passing of time do not emit
        // stateChanged.
        QSignalSpy states(v.voice.get(), &VoiceNoteRecorder::stateChanged);
        v.voice->toggleAudioRecording();
        QVERIFY(v.voice->isPreparingRecording());
        QCOMPARE(v.voice->recordingLabel(), u"Подготовка записи..."_s);
        QTRY_VERIFY(v.voice->isRecording());
        QVERIFY(v.microphone->path().startsWith(v.fixture.folder.path() + u"/voice-note-"_s));
        QVERIFY(v.microphone->path().endsWith(u".m4a"_s));
        QCOMPARE(v.voice->recordingLabel(), u"Идёт запись • 0s"_s);

        // The clock is moved by hand. 4700 ms shows as 4s, since part seconds are dropped and not
        // rounded, and the sent durationSec is 4 for the same reason.
        v.fixture.now = v.fixture.now.addMSecs(4700);
        emit v.microphone->levelRead(-12);
        // The scale spans 48 dB: (-12 + 48) / 48 = 0.75.
        QCOMPARE(v.voice->recordingLevel(), 0.75);
        QCOMPARE(v.voice->recordingLabel(), u"Идёт запись • 4s"_s);

        // Set before the press that ends the recording, so that these are the bytes the attachment
        // carries.
        v.microphone->recordedBytes = "voice bytes";
        v.voice->toggleAudioRecording();
        // The state is idle and the level zero straight after the press, although the file is
        // still being finished. The sending therefore needs the wait below.
        QVERIFY(!v.voice->isActive());
        QCOMPARE(v.voice->recordingLevel(), 0.0);
        QTRY_COMPARE(v.fixture.sent.size(), 1);
        const zelk::RecordedAttachment& sent = v.fixture.sent.first();
        QCOMPARE(sent.kind, u"audio"_s);
        QCOMPARE(sent.mimeType, u"audio/mp4"_s);
        QCOMPARE(sent.bytes, QByteArray("voice bytes"));
        QCOMPARE(sent.durationSec, 4);
        QCOMPARE(sent.path, v.microphone->path());
        // The clock has already moved on by 4700 ms here, so the name is stamped with the time at
        // the end of the recording, not at its start.
        QCOMPARE(sent.fileName, u"voice-note-%1.m4a"_s.arg(v.fixture.now.toMSecsSinceEpoch()));
        QVERIFY(QFile::exists(sent.path));
        QCOMPARE(v.fixture.errorText, QString());
        // Preparing, recording, idle.
        QCOMPARE(states.count(), 3);
    }

    // Readings reach the composer only while recording, mapped from dBFS to 0..1.
    void levels_data() {
        QTest::addColumn<double>("dbfs");
        QTest::addColumn<double>("level");
        QTest::newRow("full scale") << 0.0 << 1.0;
        QTest::newRow("over full scale") << 6.0 << 1.0;
        QTest::newRow("half") << -24.0 << 0.5;
        // The row gives (-44 + 48) / 48 = 4/48, about 0.083. One decibel lower the same formula
        // would give 3/48, but from -45 down the level is cut to zero, so the scale jumps there
        // instead of fading out.
        QTest::newRow("just above the floor") << -44.0 << 4.0 / 48;
        QTest::newRow("below the floor") << -45.0 << 0.0;
        QTest::newRow("silence") << -std::numeric_limits<double>::infinity() << 0.0;
        // NaN compares false with any number, so range checks alone can let it through; it has to
        // come out as zero.
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }

    void levels() {
        QFETCH(double, dbfs);
        QFETCH(double, level);
        Voice v;
        v.press();
        // Leaves the level at 0.875 first, so that a row expecting 0 shows the second reading
        // replaced it and was not merely ignored.
        emit v.microphone->levelRead(-6);
        emit v.microphone->levelRead(dbfs);
        // An absolute tolerance, because QCOMPARE compares doubles relatively, which is of little
        // use when the expected level is 0.
        QVERIFY(std::abs(v.voice->recordingLevel() - level) < 1e-9);
        v.voice->cancelAudioRecording();
        // A full-scale reading would set the level to 1 if it were still listened to after the
        // cancel.
        emit v.microphone->levelRead(0);
        QCOMPARE(v.voice->recordingLevel(), 0.0);
    }

    // Each way a start fails returns to idle with its line, and nothing is recorded.
    void failedStarts_data() {
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("line");
        QTest::newRow("microphone refused") << false << QString() << u"Нет доступа к микрофону"_s;
        QTest::newRow("no microphone") << true << u"microphone_not_available"_s
                                       << u"Не удалось начать запись: microphone_not_available"_s;
        QTest::newRow("folder unwritable")
            << true << u"Permission denied"_s << u"Не удалось начать запись: Permission denied"_s;
    }

    void failedStarts() {
        QFETCH(bool, permitted);
        QFETCH(QString, failure);
        QFETCH(QString, line);
        Voice v;
        // A stale line that the failure has to replace.
        v.fixture.errorText = u"an earlier line"_s;
        v.microphone->permissionGranted = permitted;
        // The refused row has no failure text, so its start step keeps its default and the refusal
        // alone causes the error.
        if (!failure.isEmpty())
            v.microphone->startStep.failure = failure;
        v.press();
        QVERIFY(!v.voice->isActive());
        QCOMPARE(v.voice->recordingStartedAt(), std::nullopt);
        QCOMPARE(v.fixture.errorText, line);
        // A refused permission ends the attempt before the recorder is asked to start; the other
        // rows count one start even though it failed.
        QCOMPARE(v.microphone->startCount(), permitted ? 1 : 0);
        emit v.microphone->levelRead(0);
        QCOMPARE(v.voice->recordingLevel(), 0.0);
    }

    // A stop that fails or takes too long sends nothing and cancels the recorder, which
    // deletes its file.
    void failedStops_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("line");
        QTest::newRow("fails") << u"disk full"_s << 0
                               << u"Не удалось завершить запись: disk full"_s;
        // 500 ms is well past the 100 ms limit set in Voice, so the error line comes from the time
        // limit while the recorder is still busy stopping.
        QTest::newRow("takes too long")
            << QString() << 500 << u"Не удалось завершить запись: timeout"_s;
    }

    void failedStops() {
        QFETCH(QString, failure);
        QFETCH(int, delayMs);
        QFETCH(QString, line);
        Voice v;
        v.press();
        if (!failure.isEmpty())
            v.microphone->stopStep.failure = failure;
        v.microphone->stopStep.delay = std::chrono::milliseconds(delayMs);
        v.voice->toggleAudioRecording();
        QTRY_COMPARE(v.fixture.errorText, line);
        QVERIFY(!v.voice->isActive());
        // Outlasts the recorder's own delay. In the slow row the stop would complete after the
        // timeout was reported, and that late result must neither send anything nor leave a file.
        QTest::qWait(delayMs + 50);
        QVERIFY(v.fixture.sent.isEmpty());
        QCOMPARE(v.fixture.files(), QStringList());
    }

    // Here the stop succeeds and only the sending fails, so the line has its own wording, followed
    // by the reason that the sender gave.
    void failedSend() {
        Voice v;
        v.press();
        v.fixture.sendFailure = u"socket closed"_s;
        v.voice->toggleAudioRecording();
        QTRY_COMPARE(v.fixture.errorText, u"Не удалось отправить голосовое: socket closed"_s);
    }

    // A second press while the recorder is still starting does nothing.
    void pressWhilePreparing() {
        Voice v;
        v.microphone->startStep.delay = 50ms;
        v.voice->toggleAudioRecording();
        // Arrives before the event loop has run, so the start is still pending. It must not count
        // as a stop: the recording goes on to run, with one start and nothing sent.
        v.voice->toggleAudioRecording();
        QTRY_VERIFY(v.voice->isRecording());
        QCOMPARE(v.microphone->startCount(), 1);
        QVERIFY(v.fixture.sent.isEmpty());
    }

    // A press while the recorder still finishes the last recording does nothing either.
    void pressWhileFinishing() {
        Voice v;
        v.press();
        v.microphone->stopStep.delay = 50ms;
        v.voice->toggleAudioRecording();
        // isActive() is already false at this point, so it cannot tell this press from a fresh
        // one. The unfinished stop has to block it, or a second start would be counted.
        v.voice->toggleAudioRecording();
        QTRY_COMPARE(v.fixture.sent.size(), 1);
        QCOMPARE(v.microphone->startCount(), 1);
        QVERIFY(!v.voice->isActive());
        // Once the first note is sent the block is lifted, and a press starts the recorder again.
        v.press();
        QCOMPARE(v.microphone->startCount(), 2);
    }

    void signedOutDoesNothing() {
        Voice v;
        // With an empty session the press ends before the recorder is reached, hence no start and
        // no preparing state.
        v.fixture.session = {};
        v.voice->toggleAudioRecording();
        QVERIFY(!v.voice->isActive());
        QCOMPARE(v.microphone->startCount(), 0);
    }

    // Cancel sends nothing and leaves no file, also when the recorder cannot cancel (then
    // it is stopped and its file deleted) and when cancel comes while the recorder starts.
    void cancel_data() {
        QTest::addColumn<bool>("whilePreparing");
        QTest::addColumn<QString>("cancelFailure");
        QTest::newRow("recording") << false << QString();
        QTest::newRow("recorder cannot cancel") << false << u"busy"_s;
        QTest::newRow("while preparing") << true << QString();
    }

    void cancel() {
        QFETCH(bool, whilePreparing);
        QFETCH(QString, cancelFailure);
        Voice v;
        if (!cancelFailure.isEmpty())
            v.microphone->cancelStep.failure = cancelFailure;
        // Only the preparing row needs a slow start; there the cancel follows the press directly,
        // before the start can finish.
        v.microphone->startStep.delay = whilePreparing ? 50ms : 0ms;
        v.voice->toggleAudioRecording();
        if (!whilePreparing)
            QTRY_VERIFY(v.voice->isRecording());
        v.voice->cancelAudioRecording();
        QVERIFY(!v.voice->isActive());
        // Outlasts the 50 ms start and the 100 ms limit, so a start that completes after the
        // cancel has had its chance to revive the recording or leave a file.
        QTest::qWait(150);
        QVERIFY(!v.voice->isActive());
        QVERIFY(!v.microphone->isRecording());
        QCOMPARE(v.fixture.files(), QStringList());
        QVERIFY(v.fixture.sent.isEmpty());
        // Holds for the "busy" row too: a recorder that fails to cancel is dealt with quietly and
        // shows no error line.
        QCOMPARE(v.fixture.errorText, QString());
    }

    // Closing the screen mid-recording releases the recorder and deletes what it wrote.
    void closingMidRecording() {
        Voice v;
        v.press();
        // Shows that a file exists before closing, so the empty list at the end means it was
        // deleted.
        QCOMPARE(v.fixture.files().size(), 1);
        // A QPointer turns null when its object is destroyed, which the plain pointer in Voice
        // cannot show. It is checked with no event loop in between, so the recorder must be
        // destroyed within the reset.
        QPointer<InMemoryAudioRecorder> microphone = v.microphone;
        v.voice.reset();
        QVERIFY(microphone.isNull());
        QCOMPARE(v.fixture.files(), QStringList());
    }
};

QTEST_GUILESS_MAIN(VoiceNoteRecorderTest)
#include "tst_voicenoterecorder.moc"
