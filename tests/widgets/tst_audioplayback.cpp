// Voice messages through the real audio player (Qt Multimedia on GStreamer) into a silent
// sound server: the service's converted copy of an Ogg/Opus tone plays, and starting a second
// view stops the first.
#include "TestServer.h"
#include "support/AwaitTask.h"
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"

#include "api/MessagesApi.h"
#include "platform/QtAudioPlayer.h"
#include "widgets/attachments/AudioAttachmentPlayer.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

// An Ogg/Opus tone is written and uploaded once, and two views then play that same upload through
// QtAudioPlayers, with the rest of the platform kept in memory. The test waits for real playback
// to advance, then starts the second view and checks that the first is stopped and back at zero.
// Server, context and upload are shared members, so initTestCase() must succeed before playback is
// tested.
class AudioPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(u"zelk.server.info=false"_s);
        PlatformLayers platform = inMemoryPlatform(m_server.baseUrl());
        // Replaced before the platform is moved into the context, which owns it from then on.
        platform.audioPlayers = std::make_unique<QtAudioPlayers>();
        m_context = std::make_unique<AppContext>(std::move(platform));
        AppContext::setCurrent(m_context.get());
        const QString tone = writeOpusTone(QDir(m_dir.path()), u"tone.ogg"_s, 4);
        QVERIFY2(!tone.isEmpty(), "ffmpeg could not make the test tone");
        const TestUser user = m_server.signUp(u"alice"_s);
        m_uploaded = awaitValue(
            MessagesApi(m_context->apiClientProvider())
                .uploadAttachment(fileBytes(tone), u"tone.ogg"_s, u"audio/ogg"_s, user.token));
    }
    void cleanupTestCase() {
        AppContext::setCurrent(nullptr);
        // Destroyed here, while the server and the application object still exist.
        m_context.reset();
    }

    void oneVoiceMessagePlaysAtATime() {
        MessageAttachment voice;
        voice.fileName = m_uploaded.fileName;
        voice.mimeType = u"audio/ogg"_s;
        voice.sizeBytes = m_uploaded.sizeBytes;
        voice.url = m_uploaded.url;
        AudioAttachmentPlayer first;
        AudioAttachmentPlayer second;
        first.setAttachment(voice);
        second.setAttachment(voice);

        first.togglePlayback();
        QTRY_VERIFY_WITH_TIMEOUT(first.playing() || first.failed(), 30000);
        QVERIFY2(!first.failed(), "the converted copy did not play");
        // A position past 300 ms shows that sound is really being consumed, not just that the
        // state says playing.
        QTRY_VERIFY_WITH_TIMEOUT(first.position() > 300, 10000);
        // The length is checked as a range around the tone's 4 seconds, since encoding and
        // conversion can shift it slightly.
        QTRY_VERIFY(first.effectiveDuration() > 3000);
        QVERIFY(first.effectiveDuration() < 5000);

        second.togglePlayback();
        QTRY_VERIFY_WITH_TIMEOUT(second.playing() || second.failed(), 30000);
        QVERIFY(!second.failed());
        QVERIFY(!first.playing());
        QCOMPARE(first.position(), 0);
        // Progress is measured from here, so a starting position above zero can't pass for
        // playback.
        const qint64 start = second.position();
        QTRY_VERIFY_WITH_TIMEOUT(second.position() > start + 300, 10000);
        QVERIFY(!first.playing());
        QCOMPARE(AudioAttachmentPlayer::activePlayer(), &second);
    }

private:
    QTemporaryDir m_dir;
    TestServer m_server;
    std::unique_ptr<AppContext> m_context;
    UploadedFile m_uploaded;
};

QTEST_MAIN(AudioPlaybackTest)
#include "tst_audioplayback.moc"
