// Voice messages and video notes recorded in a conversation against the service in-process:
// what the microphone or the camera recorded arrives at the other person as a voice message or
// a video note, and closing the conversation mid-recording leaves no file behind.
#include "ChatPerson.h"
#include "TestHttpClient.h"
#include "TestServer.h"
#include "TwoUserFixture.h"
#include "support/GeneratedMedia.h"

#include "features/chat/ChatRoomController.h"
#include "platform/InMemoryAudioRecorder.h"
#include "platform/InMemoryCamera.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Posts as `from`, with their token, and names only the other person in the body. A reply without
// a roomId gives an empty string instead of an error, because an absent JSON value converts to
// one; init() checks for that.
QString openDirectRoom(TestServer& server, const TestUser& from, const QString& to) {
    TestHttpClient http(server.baseUrl());
    return http
        .postJson(u"/v1/rooms/direct"_s, {{u"participantUserIds"_s, QJsonArray{to}}}, from.token)
        .json()
        .value("roomId"_L1)
        .toString();
}

// The cast is unchecked: it holds only while the person's context is built on the in-memory
// camera.
InMemoryCamera& cameraOf(ChatPerson& person) {
    return static_cast<InMemoryCamera&>(person.context().camera());
}

} // namespace

class ChatRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Recordings and drafts go to the temporary folder; this test's own one.
        QVERIFY(m_temporary.isValid());
        // On Unix QDir::tempPath() reads this variable, so it has to be set before a recorder
        // builds a path; the tests compare recording paths with m_temporary.path(). The
        // QTemporaryDir each test makes for its media then lands in here too, as a subfolder.
        qputenv("TMPDIR", m_temporary.path().toUtf8());
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false\n"
                                         u"zelk.tasks.warning=false"_s);
    }

    void init() {
        m_fixture = std::make_unique<TwoUserFixture>();
        m_alice = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->alice);
        m_bob = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->bob);
        m_room = openDirectRoom(m_fixture->server, m_alice->user(), m_bob->user().userId);
        QVERIFY(!m_room.isEmpty());
    }

    // Undoes init() in reverse, so that neither person outlives the service they are connected to.
    // Qt Test calls it after a failed test as well.
    void cleanup() {
        m_bob.reset();
        m_alice.reset();
        m_fixture.reset();
    }

    void voiceMessageArrivesAsAudio() {
        QTemporaryDir media;
        const QString tone = writeM4aTone(QDir(media.path()), u"tone.m4a"_s, 2);
        QVERIFY2(!tone.isEmpty(), "ffmpeg could not make the test media");
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        // Taken after openJoined(), because the newest of Alice's microphones is expected to be
        // the one of the conversation just opened. The bytes are put in place before the recording
        // starts.
        InMemoryAudioRecorder& microphone = *m_alice->microphones().last();
        microphone.recordedBytes = fileBytes(tone);
        VoiceNoteRecorder* voice = alice->recorder()->voice();

        voice->toggleAudioRecording();
        QTRY_VERIFY(voice->isRecording());
        QVERIFY(microphone.path().startsWith(m_temporary.path() + u"/voice-note-"_s));
        // A little over one second, so that a length counted in whole seconds comes to 1 and not 0
        // for the durationSec check below.
        QTest::qWait(1100);
        voice->toggleAudioRecording();

        // The room is new in each test, so a count of 1 can only be this message. The longer limit
        // leaves time for the upload that comes before it.
        QTRY_COMPARE_WITH_TIMEOUT(bob->messages()->count(), 1, 10000);
        const ChatMessage received = bob->messages()->messageAtRow(0);
        QCOMPARE(received.kind, u"audio"_s);
        const QList<MessageAttachment> arrived =
            MessageAttachment::listFromPayload(received.ciphertext);
        QCOMPARE(arrived.size(), 1);
        QVERIFY(arrived[0].fileName.startsWith(u"voice-note-"_s));
        QVERIFY(arrived[0].fileName.endsWith(u".m4a"_s));
        QCOMPARE(arrived[0].mimeType, u"audio/mp4"_s);
        QVERIFY(arrived[0].durationSec >= 1);
        // Fetches the file from the address Bob received. Equal bytes show that the recording came
        // through the upload neither cut nor converted.
        const HttpResult file = m_fixture->http.get(arrived[0].urlText());
        QCOMPARE(file.status, 200);
        QCOMPARE(file.body, microphone.recordedBytes);
        QTRY_VERIFY(!alice->messages()->messageAtRow(0).isPending);
        QCOMPARE(alice->errorText(), QString());
    }

    void videoNoteArrivesAsVideoNote() {
        QTemporaryDir media;
        const QString clip = writeMp4(QDir(media.path()), u"clip.mp4"_s);
        QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the test media");
        InMemoryCamera& camera = cameraOf(*m_alice);
        camera.cameras = {{u"front"_s, u"Front"_s, true}};
        // The camera's own path differs from the draft's: the draft is expected directly in the
        // temporary folder under a video-note- name, not at this path.
        camera.recordedPath = QDir(media.path()).filePath(u"recorded.mp4"_s);
        camera.recordedBytes = fileBytes(clip);
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        VideoNoteRecorder* note = alice->recorder()->videoNote();

        note->startInlineVideoNote();
        QTRY_VERIFY(note->isRecordingVideoNote());
        // Ending the recording makes a draft and sends nothing; the message leaves only with
        // sendVideoNoteDraft() below.
        note->endInlineVideoNote();
        QTRY_VERIFY(note->hasDraft());
        // Kept as a string now, because the draft is gone from the recorder by the time its file
        // is looked for.
        const QString draft = note->draftUrl().toLocalFile();
        QVERIFY(draft.startsWith(m_temporary.path() + u"/video-note-"_s));
        note->sendVideoNoteDraft();

        QTRY_COMPARE_WITH_TIMEOUT(bob->messages()->count(), 1, 10000);
        const ChatMessage received = bob->messages()->messageAtRow(0);
        QCOMPARE(received.kind, u"video_note"_s);
        const QList<MessageAttachment> arrived =
            MessageAttachment::listFromPayload(received.ciphertext);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived[0].mimeType, u"video/mp4"_s);
        QCOMPARE(m_fixture->http.get(arrived[0].urlText()).body, camera.recordedBytes);
        // The draft went with the send.
        QTRY_VERIFY(!note->hasDraft());
        QVERIFY(!QFile::exists(draft));
    }

    // Closing the conversation while each recording runs leaves no file and no device open.
    void closingMidRecordingLeavesNothing() {
        InMemoryCamera& camera = cameraOf(*m_alice);
        camera.cameras = {{u"back"_s, u"Back"_s, false}};
        // Lies directly in the folder that is listed before and after, so a clip left by the
        // camera would show as an extra entry in the last comparison.
        camera.recordedPath = m_temporary.filePath(u"camera-clip.mp4"_s);
        const QStringList before = QDir(m_temporary.path()).entryList(QDir::Files);
        auto alice = m_alice->openJoined(m_room);
        alice->recorder()->voice()->toggleAudioRecording();
        QTRY_VERIFY(alice->recorder()->voice()->isRecording());
        const QString voicePath = m_alice->microphones().last()->path();
        QVERIFY(QFile::exists(voicePath));
        // Destroying the controller is what closes the conversation. The check after it does not
        // wait, so the file has to be removed within the destructor and not by a later event.
        alice.reset();
        QVERIFY(!QFile::exists(voicePath));

        alice = m_alice->openJoined(m_room);
        alice->recorder()->videoNote()->startInlineVideoNote();
        QTRY_VERIFY(alice->recorder()->videoNote()->isRecordingVideoNote());
        QVERIFY(camera.session());
        alice.reset();
        QVERIFY(!camera.session());
        QCOMPARE(QDir(m_temporary.path()).entryList(QDir::Files), before);
    }

private:
    QTemporaryDir m_temporary;
    std::unique_ptr<TwoUserFixture> m_fixture;
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
    QString m_room;
};

QTEST_MAIN(ChatRecordingTest)
#include "tst_chatrecording.moc"
