/*
 * Drives the video-note recorder through its states without a window: press, camera start,
 * recording, draft, send or discard, and the failures on the way. VideoNotes bundles a recorder
 * with an in-memory camera and a fixture that supplies the clock, session and folder and collects
 * sent attachments and error texts. Camera steps can be given a delay, to look at a state in
 * passing, or a failure. Starting, stopping and sending finish asynchronously, so the tests poll
 * for the state they expect before they check the rest.
 */
#include "features/chat/RecordingFixture.h"
#include "features/chat/VideoNoteRecorder.h"
#include "platform/InMemoryCamera.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using zelk::InMemoryCamera;
using zelk::VideoNoteRecorder;

namespace {
// One conversation's video notes over in-memory cameras: a back one and a front one.
struct VideoNotes {
    // The recorder is declared last and so destroyed first, while the camera, the fixture and the
    // flag it works with still exist. Keep that order.
    zelk::test::RecordingFixture fixture;
    QTemporaryDir cameraFolder;
    InMemoryCamera camera;
    bool voiceActive = false;
    std::unique_ptr<VideoNoteRecorder> notes;

    VideoNotes() {
        // The back camera comes first in the list, so a recorder that simply took the first entry
        // would be found out.
        camera.cameras = {{u"back"_s, u"Back"_s, false}, {u"front"_s, u"Front"_s, true}};
        camera.recordedPath = cameraFolder.filePath(u"pelto-video-1.mp4"_s);
        // Stands for the clip's content; the same bytes must turn up in the sent attachment.
        camera.recordedBytes = "round clip";
        // The recorder asks through the callback, so a test can set voiceActive after construction
        // and the next press sees it.
        notes = std::make_unique<VideoNoteRecorder>(camera, fixture.links(),
                                                    [this] { return voiceActive; });
    }

    // Returns once the camera has started; a release or a device failure after it therefore hits a
    // running recording and not the preparation.
    void holdUntilRecording() {
        notes->startInlineVideoNote();
        QTRY_VERIFY(notes->isRecordingVideoNote());
    }

    // Goes through a whole press and release and returns when the clip has been stored as a draft,
    // the starting point for the send and discard tests.
    void recordDraft() {
        holdUntilRecording();
        notes->endInlineVideoNote();
        QTRY_VERIFY(notes->hasDraft());
    }
};
} // namespace

class VideoNoteRecorderTest : public QObject {
    Q_OBJECT

private slots:
    // Idle, preparing, recording, draft, sending, idle: the front camera records with sound
    // at the medium preset, the clip becomes a draft, and the draft goes out as a video note.
    void recordsDraftAndSends() {
        VideoNotes v;
        // Keeps the recorder in the preparing state long enough for the three checks after the
        // press.
        v.camera.initializeStep.delay = 20ms;
        v.notes->startInlineVideoNote();
        QVERIFY(v.notes->isPreparingVideoNote());
        QVERIFY(v.notes->isPanelVisible());
        QCOMPARE(v.notes->panelTitle(), u"Подготовка камеры..."_s);
        QTRY_VERIFY(v.notes->isRecordingVideoNote());
        // Valid only while the camera is open: after the stop the camera has no session, so the
        // pointer is not used beyond this block.
        const zelk::InMemoryCameraSession* session = v.camera.session();
        QCOMPARE(session->description.id, u"front"_s);
        QCOMPARE(session->preset, zelk::CameraPreset::Medium);
        QVERIFY(session->withSound);
        QVERIFY(v.notes->isCameraInitialized());
        QCOMPARE(v.notes->panelTitle(), u"Идёт запись"_s);
        QCOMPARE(v.notes->panelSubtitle(), u"0:00 · отпустите, чтобы завершить"_s);

        // The fixture's clock jumps by 7 s, and the recorder picks it up at its next refresh,
        // hence the wait of up to 1500 ms. Reaching 7 in that time shows that the seconds come
        // from the clock and not from counting refreshes.
        v.fixture.now = v.fixture.now.addSecs(7);
        QTRY_COMPARE_WITH_TIMEOUT(v.notes->videoNoteSeconds(), 7, 1500);
        QCOMPARE(v.notes->panelSubtitle(), u"0:07 · отпустите, чтобы завершить"_s);

        v.notes->endInlineVideoNote();
        QTRY_VERIFY(v.notes->hasDraft());
        QVERIFY(v.camera.session() == nullptr);
        QVERIFY(!v.notes->isRecordingVideoNote());
        QCOMPARE(v.notes->panelTitle(), u"Видео готово"_s);
        QCOMPARE(v.notes->panelSubtitle(), u"Проверьте кружок перед отправкой"_s);
        // A copy, because sending clears the draft and the checks on the attachment still need its
        // name and path.
        const zelk::RecordedFile draft = *v.notes->videoNoteDraft();
        QVERIFY(draft.name.startsWith(u"video-note-"_s) && draft.name.endsWith(u".mp4"_s));
        QCOMPARE(draft.path, v.fixture.folder.filePath(draft.name));
        QCOMPARE(v.notes->draftUrl(), QUrl::fromLocalFile(draft.path));
        // The clip was moved, not duplicated: the camera's own file is gone once the draft exists.
        QVERIFY(!QFile::exists(v.camera.recordedPath));

        bool sawSending = false;
        // Sending may begin and end between two polls, so a listener records that it was seen. It
        // is connected before the send, and the wait asks for both seen and over; "not sending"
        // alone would also hold before the send began.
        connect(v.notes.get(), &VideoNoteRecorder::stateChanged, this,
                [&] { sawSending |= v.notes->isSendingVideoNote(); });
        v.notes->sendVideoNoteDraft();
        QTRY_VERIFY(sawSending && !v.notes->isSendingVideoNote());
        QCOMPARE(v.fixture.sent.size(), 1);
        const zelk::RecordedAttachment& sent = v.fixture.sent.first();
        QCOMPARE(sent.kind, u"video_note"_s);
        QCOMPARE(sent.bytes, QByteArray("round clip"));
        // Equals the 7 s by which the clock was moved during the recording.
        QCOMPARE(sent.durationSec, 7);
        QCOMPARE(sent.fileName, draft.name);
        QCOMPARE(sent.mimeType, u"video/mp4"_s);
        QCOMPARE(sent.path, draft.path);
        QVERIFY(!v.notes->hasDraft());
        QVERIFY(!v.notes->isPanelVisible());
        QCOMPARE(v.fixture.errorText, QString());
    }

    // A tap does not open the panel; it only puts up the hint to hold the button.
    void tapAsksToHold() {
        VideoNotes v;
        v.notes->recordVideoNote();
        QCOMPARE(v.fixture.errorText, u"Удерживайте кнопку видео, чтобы записать кружок."_s);
        QVERIFY(!v.notes->isPanelVisible());
    }

    // A press released, or interrupted, while the camera starts still yields a draft.
    void releaseWhilePreparing_data() {
        QTest::addColumn<bool>("interrupted");
        QTest::newRow("released") << false;
        QTest::newRow("interrupted") << true;
    }

    void releaseWhilePreparing() {
        QFETCH(bool, interrupted);
        VideoNotes v;
        v.camera.initializeStep.delay = 50ms;
        v.notes->startInlineVideoNote();
        if (interrupted)
            v.notes->cancelInlineVideoNoteGesture();
        else
            v.notes->endInlineVideoNote();
        // The release does not abort the start: the recorder stays in preparation, remembers that
        // the press is over and stops as soon as the recording has begun.
        QVERIFY(v.notes->isPreparingVideoNote());
        QTRY_VERIFY(v.notes->hasDraft());
        QVERIFY(!v.notes->isBusy());
        QVERIFY(v.camera.session() == nullptr);
    }

    // A failure at any step of the start returns to idle with its line and the camera closed.
    void failedStarts_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("line");
        QTest::newRow("no camera")
            << u"list"_s << u"Не удалось начать запись видео: camera_not_available"_s;
        QTest::newRow("initialise")
            << u"initialize"_s << u"Не удалось начать запись видео: camera busy"_s;
        QTest::newRow("prepare") << u"prepare"_s
                                 << u"Не удалось начать запись видео: camera busy"_s;
        QTest::newRow("start") << u"start"_s << u"Не удалось начать запись видео: camera busy"_s;
    }

    // An empty camera list gives the recorder's own camera_not_available, while the other steps
    // pass on the camera's text. The release follows the press at once, so a pending release must
    // not hide the failure or leave a draft behind.
    void failedStarts() {
        QFETCH(QString, step);
        QFETCH(QString, line);
        VideoNotes v;
        const QString failure = u"camera busy"_s;
        if (step == u"list")
            v.camera.cameras.clear();
        else if (step == u"initialize")
            v.camera.initializeStep.failure = failure;
        else if (step == u"prepare")
            v.camera.prepareStep.failure = failure;
        else
            v.camera.startStep.failure = failure;
        v.notes->startInlineVideoNote();
        v.notes->endInlineVideoNote();
        QTRY_COMPARE(v.fixture.errorText, line);
        QVERIFY(!v.notes->isPanelVisible());
        QVERIFY(v.camera.session() == nullptr);
        // No start came far enough to leave a file in the drafts folder.
        QCOMPARE(v.fixture.files(), QStringList());
    }

    // The recording ran, but closing the clip fails: there is no draft, and the panel and the
    // camera must still be let go.
    void failedStop() {
        VideoNotes v;
        v.camera.stopStep.failure = u"No space left on device"_s;
        v.holdUntilRecording();
        v.notes->endInlineVideoNote();
        QTRY_COMPARE(v.fixture.errorText,
                     u"Не удалось завершить запись видео: No space left on device"_s);
        QVERIFY(!v.notes->isPanelVisible());
        QVERIFY(v.camera.session() == nullptr);
    }

    // A camera that breaks down mid-recording ends the recording with the stop's line.
    void cameraFailsWhileRecording() {
        VideoNotes v;
        // Set before the breakdown, because the recorder answers a lost device by stopping, and
        // that stop fails as well. The user then gets one line, the stop's, with no release of the
        // button needed.
        v.camera.stopStep.failure = u"device lost"_s;
        v.holdUntilRecording();
        v.camera.session()->fail(u"device lost"_s);
        QTRY_COMPARE(v.fixture.errorText, u"Не удалось завершить запись видео: device lost"_s);
        QVERIFY(!v.notes->isPanelVisible());
        QVERIFY(v.camera.session() == nullptr);
    }

    // Another recording, a running send or no session keep a press from doing anything.
    void blockedPresses_data() {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("voice recording") << u"voice"_s;
        QTest::newRow("message sending") << u"sending"_s;
        QTest::newRow("signed out") << u"signed out"_s;
    }

    void blockedPresses() {
        QFETCH(QString, blocker);
        VideoNotes v;
        v.voiceActive = blocker == u"voice";
        v.fixture.isSending = blocker == u"sending";
        if (blocker == u"signed out")
            v.fixture.session = {};
        v.notes->startInlineVideoNote();
        // There is no state to poll for when nothing should happen, so the loop runs briefly to
        // give a wrongly queued start its chance. A list count of 0 shows that the press was
        // turned away before the camera was asked.
        QTest::qWait(20);
        QVERIFY(!v.notes->isPanelVisible());
        QCOMPARE(v.camera.listCount(), 0);
    }

    // "Удалить" and "Переснять" delete the draft; a new press deletes it first too. The
    // camera list is fetched once per conversation.
    void discardRetakeAndNewPress() {
        VideoNotes v;
        v.recordDraft();
        // The path is read before the discard, since afterwards there is no draft to ask for it.
        QString path = v.notes->videoNoteDraft()->path;
        v.notes->discardVideoNoteDraft();
        QVERIFY(!v.notes->hasDraft() && !QFile::exists(path));
        QCOMPARE(v.notes->videoNoteSeconds(), 0);

        v.recordDraft();
        path = v.notes->videoNoteDraft()->path;
        v.notes->retakeVideoNoteDraft();
        QVERIFY(!v.notes->hasDraft() && !QFile::exists(path));

        v.recordDraft();
        path = v.notes->videoNoteDraft()->path;
        // A press while a draft is waiting: by the time the new recording runs, the old draft and
        // its file must be gone.
        v.holdUntilRecording();
        QVERIFY(!v.notes->hasDraft() && !QFile::exists(path));
        // Four recordings were started above, yet the cameras were listed once.
        QCOMPARE(v.camera.listCount(), 1);
    }

    // Preparing the draft for sending fails: the line, and the draft stays for another try.
    void failedSendKeepsDraft() {
        VideoNotes v;
        v.recordDraft();
        const QString path = v.notes->videoNoteDraft()->path;
        // Taking the file away makes the send fail while the draft is being read, so nothing
        // reaches the fixture's sent list. The end of the error line depends on the file error, so
        // just its beginning is compared.
        QFile::remove(path);
        v.notes->sendVideoNoteDraft();
        QTRY_VERIFY(!v.notes->isSendingVideoNote());
        QVERIFY(v.fixture.errorText.startsWith(u"Не удалось отправить видео: "_s));
        QVERIFY(v.notes->hasDraft());
        QVERIFY(v.fixture.sent.isEmpty());
    }

    // Over two minutes the clock runs on, but the draft's length is at most 120 seconds.
    void longNoteDraftLength() {
        VideoNotes v;
        v.holdUntilRecording();
        v.fixture.now = v.fixture.now.addSecs(130);
        QTRY_COMPARE_WITH_TIMEOUT(v.notes->videoNoteSeconds(), 130, 1500);
        v.notes->endInlineVideoNote();
        QTRY_VERIFY(v.notes->hasDraft());
        // The running clock had reached 130; the finished draft takes the smaller of 130 and 120.
        QCOMPARE(v.notes->videoNoteSeconds(), 120);
    }

    // Closing the screen releases the camera; a clip still being finished is deleted.
    void closingMidRecording_data() {
        QTest::addColumn<bool>("whileStopping");
        QTest::newRow("recording") << false;
        QTest::newRow("stopping") << true;
    }

    void closingMidRecording() {
        QFETCH(bool, whileStopping);
        VideoNotes v;
        // Makes the stop last 50 ms, so in the second row the recorder is destroyed while the clip
        // is still being finished.
        v.camera.stopStep.delay = 50ms;
        v.holdUntilRecording();
        // A QPointer turns null when its object is destroyed, so it can be checked after the
        // recorder is gone, where a plain pointer would dangle.
        QPointer<zelk::InMemoryCameraSession> session = v.camera.session();
        if (whileStopping)
            v.notes->endInlineVideoNote();
        // Destroys the recorder alone, as closing the screen does; the camera and the folders live
        // on, so what it leaves behind can be inspected.
        v.notes.reset();
        QVERIFY(session.isNull());
        // Twice the stop's delay: a clip that was finished late would have appeared by now.
        QTest::qWait(100);
        QCOMPARE(v.fixture.files(), QStringList());
        QVERIFY(!QFile::exists(v.camera.recordedPath));
    }
};

// The recorder is tested without its panel, so no GUI application is needed.
QTEST_GUILESS_MAIN(VideoNoteRecorderTest)
#include "tst_videonoterecorder.moc"
