// Voice recordings and videos published on a wall against the service in-process: what the
// microphone recorded arrives on the wall as a voice post, a picked video as a video post, and
// leaving the profile mid-recording leaves no file and no microphone open.
#include "TwoUserFixture.h"
#include "features/chat/ChatPerson.h"
#include "support/GeneratedMedia.h"

#include "core/AppContext.h"
#include "features/profile/ProfileController.h"
#include "platform/InMemoryAudioRecorder.h"
#include "platform/InMemoryFilePicker.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// `person`'s screen of the profile of `userId` ("" for their own), once its wall shows.
std::unique_ptr<ProfileController> openProfile(ChatPerson& person, const QString& userId) {
    // The current context is set only around the constructor, where the controller picks it up,
    // and is cleared straight after. This lets the profiles of two people live side by side in one
    // process, each bound to its own person.
    AppContext::setCurrent(&person.context());
    auto profile = std::make_unique<ProfileController>();
    AppContext::setCurrent(nullptr);
    // The id has to be in place before start, which sets off the loading.
    profile->setUserId(userId);
    profile->start();
    ProfileController* opened = profile.get();
    // After a timeout the profile is still returned, and the checks that follow then fail on what
    // is missing.
    if (!QTest::qWaitFor(
            [opened] { return opened->hasProfile() && !opened->wall()->wallLoading(); }))
        qWarning("the profile of %s did not load", qPrintable(userId));
    return profile;
}

} // namespace

// Bob publishes and Alice reads, each through a context of their own, so a post counts as arrived
// only when it comes back from the service. Server and people are new for each test; only the
// temporary folder is shared.
class WallRecordingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Recordings go to the temporary folder; this test's own one.
        QVERIFY(m_temporary.isValid());
        // On Unix Qt takes its temporary path from TMPDIR, so this must be set before a recording
        // chooses its file name. Temporary folders that the tests create later land in here as
        // well.
        qputenv("TMPDIR", m_temporary.path().toUtf8());
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false\n"
                                         u"zelk.tasks.warning=false"_s);
    }

    // The people need the server's address and the users it signed in, so the fixture comes first.
    void init() {
        m_fixture = std::make_unique<TwoUserFixture>();
        m_alice = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->alice);
        m_bob = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->bob);
    }

    // The reverse of init: both people let go before their server disappears. Profiles are local
    // to the tests and are already destroyed by now, even when a check returned early.
    void cleanup() {
        m_bob.reset();
        m_alice.reset();
        m_fixture.reset();
    }

    void voiceRecordingArrivesAsAWallPost() {
        QTemporaryDir media;
        const QString tone = writeM4aTone(QDir(media.path()), u"tone.m4a"_s, 2);
        QVERIFY2(!tone.isEmpty(), "ffmpeg could not make the test media");
        auto bob = openProfile(*m_bob, {});
        ProfileWall* wall = bob->wall();
        InMemoryAudioRecorder& microphone = *m_bob->microphones().last();
        microphone.recordedBytes = fileBytes(tone);
        // Without this delay the preparing state could pass before the test reads its label.
        microphone.startStep.delay = std::chrono::milliseconds(20);
        // A stale error is planted so that the check below proves that starting a recording clears
        // it.
        wall->setWallError(u"старая ошибка"_s);

        wall->toggleWallAudioRecording();
        QCOMPARE(wall->voice()->recordingLabel(), u"Подготовка записи..."_s);
        QTRY_VERIFY(wall->voice()->isRecording());
        QCOMPARE(wall->wallError(), QString());
        QVERIFY(microphone.path().startsWith(m_temporary.path() + u"/wall-voice-"_s));
        QVERIFY(microphone.path().endsWith(u".m4a"_s));
        QCOMPARE(microphone.levelInterval(), std::chrono::milliseconds(180));
        // The wall's level scale: a quiet start, −30 dBFS half way.
        QCOMPARE(wall->voice()->recordingLevel(), 0.08);
        // The level is read back with no wait, so the signal must reach the wall's recorder
        // directly.
        emit microphone.levelRead(-30);
        QCOMPARE(wall->voice()->recordingLevel(), 0.5);
        // Just over one second, because the published post is expected to last at least 1.
        QTest::qWait(1100);
        QVERIFY(wall->voice()->recordingLabel().startsWith(u"Идёт запись • "_s));
        wall->toggleWallAudioRecording();

        // The server is new for this test, so the wall starts empty and the count can be exact.
        QTRY_COMPARE(wall->posts()->count(), 1);
        QTRY_VERIFY(!wall->wallSending());
        QCOMPARE(wall->wallError(), QString());
        const QString postId = wall->posts()->messageAtRow(0).messageId;

        // Opened after sending has ended, so Alice's first load already contains the post. She
        // finds it by the id read on Bob's side.
        auto alice = openProfile(*m_alice, u"bob"_s);
        const ChatMessage* post = alice->wall()->posts()->find(postId);
        QVERIFY(post);
        QCOMPARE(post->kind, u"audio"_s);
        // value(0) gives a default attachment when the list is empty, so a missing file fails the
        // checks below instead of crashing.
        const MessageAttachment voice = post->attachments().value(0);
        QVERIFY(voice.fileName.startsWith(u"wall-voice-"_s));
        QVERIFY(voice.fileName.endsWith(u".m4a"_s));
        QCOMPARE(voice.mimeType, u"audio/mp4"_s);
        QVERIFY(voice.durationSec >= 1);
        // Compares the stored file with the recording byte for byte. The microphone reference is
        // still valid because Bob's profile lives until the end of the test.
        QCOMPARE(m_fixture->http.get(voice.urlText()).body, microphone.recordedBytes);
    }

    void leavingMidRecordingLeavesNothing() {
        // Only plain files are listed, sorted by name, so the two lists can be compared directly
        // whatever was there before.
        const QStringList before = QDir(m_temporary.path()).entryList(QDir::Files);
        auto bob = openProfile(*m_bob, {});
        bob->wall()->toggleWallAudioRecording();
        QTRY_VERIFY(bob->wall()->voice()->isRecording());
        // A QPointer turns null when its object is deleted, which is how the test sees afterwards
        // that the recorder is gone.
        const QPointer<InMemoryAudioRecorder> microphone = m_bob->microphones().last();
        QVERIFY(microphone->isRecording());
        // Shows that there was a file to remove; otherwise the comparison at the end would prove
        // nothing.
        QVERIFY(QFile::exists(microphone->path()));

        // Stands for leaving the page. There is no wait before the checks, so the recorder and its
        // file must be gone by the time the destructor returns.
        bob.reset();
        QVERIFY(!microphone);
        QCOMPARE(QDir(m_temporary.path()).entryList(QDir::Files), before);
    }

    void refusedMicrophoneSaysSo() {
        auto bob = openProfile(*m_bob, {});
        // Permission is withdrawn after the profile has opened, so the refusal shows up only when
        // recording is attempted.
        m_bob->microphones().last()->permissionGranted = false;
        bob->wall()->toggleWallAudioRecording();
        QTRY_COMPARE(bob->wall()->wallError(), u"Нет доступа к микрофону"_s);
        // isActive must be false too, so the wall is not left stuck in the preparing state.
        QVERIFY(!bob->wall()->voice()->isActive());
        QCOMPARE(bob->wall()->posts()->count(), 0);
    }

    // The video button picks a movie file, which goes out as a video note.
    void pickedVideoArrivesAsAVideoNote() {
        QTemporaryDir media;
        const QString clip = writeMp4(QDir(media.path()), u"clip.mp4"_s);
        QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the test media");
        auto bob = openProfile(*m_bob, {});
        auto* picker = dynamic_cast<InMemoryFilePicker*>(m_bob->context().filePicker());
        QVERIFY(picker);
        // Neither a MIME type nor bytes are given, so the app has to read the file from its path
        // and arrive at video/mp4 by itself.
        picker->nextVideo =
            PickedFile{.path = clip, .name = u"clip.mp4"_s, .mimeType = {}, .bytes = std::nullopt};

        bob->wall()->recordWallVideo();
        QTRY_COMPARE(bob->wall()->posts()->count(), 1);
        QTRY_VERIFY(!bob->wall()->wallSending());
        QCOMPARE(bob->wall()->wallError(), QString());
        const QString postId = bob->wall()->posts()->messageAtRow(0).messageId;

        auto alice = openProfile(*m_alice, u"bob"_s);
        const ChatMessage* post = alice->wall()->posts()->find(postId);
        QVERIFY(post);
        QCOMPARE(post->kind, u"video_note"_s);
        const MessageAttachment video = post->attachments().value(0);
        QCOMPARE(video.mimeType, u"video/mp4"_s);
        // Checks that a file was stored, not that it equals the clip.
        QVERIFY(!m_fixture->http.get(video.urlText()).body.isEmpty());
    }

private:
    // Lives as long as the test object, and its folder is deleted with it.
    QTemporaryDir m_temporary;
    // Declared before the two people, so it also outlives them if the members are destroyed
    // without cleanup.
    std::unique_ptr<TwoUserFixture> m_fixture;
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
};

QTEST_MAIN(WallRecordingTest)
#include "tst_wallrecording.moc"
