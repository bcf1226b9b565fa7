// The voice message player's state over an in-memory player: one view plays at a time, an
// overtaken play request never changes its view, resuming, the converted copy for WebM and
// Ogg audio, and the download when streaming fails (from the service in-process).
#include "TestServer.h"
#include "support/AwaitTask.h"
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "widgets/attachments/AudioAttachmentPlayer.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

// The tests drive AudioAttachmentPlayer views and steer the in-memory player behind each one:
// holdStarts keeps a start pending, failingSources makes chosen sources fail, and calls records
// what the view asked for. player() finds these by order of creation, so the first view of a test
// has index 0. Server and context are rebuilt for every test, which starts that numbering anew.
// Starts finish asynchronously, so the tests wait for playing() or failed() before checking the
// rest.
MessageAttachment voice(const QString& href, const QString& mimeType = u"audio/mp4"_s) {
    MessageAttachment attachment;
    attachment.fileName = u"voice.m4a"_s;
    attachment.mimeType = mimeType;
    // The descriptions checked below come from these values: 2048 bytes show as "2 KB" and 3
    // seconds as "0:03".
    attachment.sizeBytes = 2048;
    attachment.durationSec = 3;
    // A file address goes into localPath, which a view plays only with localAllowed set; any other
    // address goes into url.
    if (href.startsWith("file:"_L1))
        attachment.localPath = href;
    else
        attachment.url = href;
    return attachment;
}

} // namespace

class AudioAttachmentPlayerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function, and cleanup() after it.
    void init() {
        QLoggingCategory::setFilterRules(u"zelk.server.info=false"_s);
        m_server = std::make_unique<TestServer>();
        m_context = std::make_unique<AppContext>(inMemoryPlatform(m_server->baseUrl()));
        AppContext::setCurrent(m_context.get());
    }
    void cleanup() {
        // Undone in reverse: the current pointer is cleared before its context goes, and the
        // context goes before the server it was built on.
        AppContext::setCurrent(nullptr);
        m_context.reset();
        m_server.reset();
    }

    void secondViewStopsTheFirst() {
        AudioAttachmentPlayer first;
        AudioAttachmentPlayer second;
        first.setProperty("localAllowed", true);
        first.setAttachment(voice(u"file:///tmp/first.m4a"_s));
        second.setProperty("localAllowed", true);
        second.setAttachment(voice(u"file:///tmp/second.m4a"_s));
        first.togglePlayback();
        QTRY_VERIFY(first.playing());
        // Moves the first view off zero, so that the reset to 0 further down can be told from
        // never having moved.
        player(0)->seek(1200);
        QCOMPARE(first.position(), 1200);
        QCOMPARE(AudioAttachmentPlayer::activePlayer(), &first);

        second.togglePlayback();
        QTRY_VERIFY(second.playing());
        QVERIFY(!first.playing());
        QCOMPARE(first.position(), 0);
        QCOMPARE(AudioAttachmentPlayer::activePlayer(), &second);
        QCOMPARE(player(1)->calls.last(), u"file:/tmp/second.m4a"_s);
    }

    void overtakenRequestChangesNothing() {
        AudioAttachmentPlayer view;
        view.setProperty("localAllowed", true);
        view.setAttachment(voice(u"file:///tmp/a.m4a"_s));
        // The start stays pending until finishStart(), which leaves time to cancel it.
        player(0)->holdStarts = true;
        view.togglePlayback();
        QVERIFY(view.preparing());
        QCOMPARE(view.description(), u"Загружаем... · 2 KB · 0:03"_s);
        QVERIFY(!view.seekable());

        view.togglePlayback(); // cancels
        QVERIFY(!view.preparing());
        QCOMPARE(player(0)->calls.last(), u"stop"_s);
        // The cancelled start now succeeds late. The short wait lets its answer arrive, and the
        // view must not turn to playing, failed or preparing because of it.
        player(0)->finishStart();
        QTest::qWait(20);
        QVERIFY(!view.preparing());
        QVERIFY(!view.failed());
        QVERIFY(!view.playing());
        QCOMPARE(AudioAttachmentPlayer::activePlayer(), nullptr);

        // A view that goes away mid-request is left alone by that request.
        auto gone = std::make_unique<AudioAttachmentPlayer>();
        gone->setProperty("localAllowed", true);
        gone->setAttachment(voice(u"file:///tmp/b.m4a"_s));
        player(1)->holdStarts = true;
        gone->togglePlayback();
        // A QPointer turns null when its object is deleted, so it shows that the player went
        // together with its view.
        QPointer<InMemoryAudioPlayer> goneplayer = player(1);
        gone.reset();
        QVERIFY(!goneplayer);
        QCOMPARE(AudioAttachmentPlayer::activePlayer(), nullptr);
    }

    void pauseThenResumeFromTheSamePosition() {
        AudioAttachmentPlayer view;
        view.setProperty("localAllowed", true);
        view.setAttachment(voice(u"file:///tmp/a.m4a"_s));
        view.togglePlayback();
        QTRY_VERIFY(view.playing());
        // Offset 50 of a width of 100 is half of the 3000 ms duration: position 1500, progress
        // 0.5.
        view.seekFromWaveOffset(view.effectiveDuration(), 50, 100);
        QCOMPARE(view.position(), 1500);
        QCOMPARE(view.progress(), 0.5);
        view.togglePlayback();
        QVERIFY(!view.playing());
        view.togglePlayback();
        QTRY_VERIFY(view.playing());
        // The full list shows that resuming continues the loaded source: the file is opened once,
        // after an initial stop, and "resume" follows "pause" with no second open.
        QCOMPARE(player(0)->calls, QStringList({u"stop"_s, u"file:/tmp/a.m4a"_s, u"seek:1500"_s,
                                                u"pause"_s, u"resume"_s}));
        // Played to the end: the next tap starts from the beginning.
        emit player(0)->completed();
        QCOMPARE(view.position(), 0);
        view.togglePlayback();
        // The file is opened anew instead of resumed, because the end was reached.
        QTRY_COMPARE(player(0)->calls.last(), u"file:/tmp/a.m4a"_s);
    }

    void receivedLocalAddressIsNotPlayed() {
        AudioAttachmentPlayer view;
        // localAllowed is left unset, as for a received message, so the player gets no call at
        // all, not even a stop.
        view.setAttachment(voice(u"file:///home/someone/secret.m4a"_s));
        view.togglePlayback();
        QVERIFY(!view.preparing());
        QCOMPARE(player(0)->calls, QStringList());
    }

    void failedStartSaysSo() {
        AudioAttachmentPlayer view;
        view.setProperty("localAllowed", true);
        view.setAttachment(voice(u"file:///tmp/broken.m4a"_s));
        player(0)->failingSources = {u"/tmp/broken.m4a"_s};
        view.togglePlayback();
        QTRY_VERIFY(view.failed());
        QVERIFY(!view.preparing());
        QCOMPARE(view.description(), u"Не удалось воспроизвести · 2 KB · 0:03"_s);
    }

    void webmFromTheServicePlaysTheConvertedCopy() {
        AudioAttachmentPlayer view;
        view.setAttachment(voice(u"/media/f1/f1-voice.webm"_s, u"audio/webm"_s));
        view.togglePlayback();
        QTRY_VERIFY(view.playing());
        const QString origin = m_server->baseUrl().toString();
        // The converted copy is addressed by the last part of the url: /media/f1/f1-voice.webm
        // becomes /media/compatible-audio/f1-voice.webm, and the type passed along changes from
        // audio/webm to audio/mp4.
        QCOMPARE(player(0)->calls.last(),
                 u"url:"_s + origin + u"/media/compatible-audio/f1-voice.webm"_s);
        QCOMPARE(player(0)->lastMimeType, u"audio/mp4"_s);
    }

    void failedStreamFallsBackToADownload() {
        QTemporaryDir dir;
        const QString tone = writeOpusTone(QDir(dir.path()), u"tone.ogg"_s, 1);
        QVERIFY2(!tone.isEmpty(), "ffmpeg could not make the test tone");
        const TestUser user = m_server->signUp(u"alice"_s);
        // The tone is really uploaded, since the fallback has to fetch a real file from the
        // service.
        const UploadedFile uploaded = awaitValue(
            MessagesApi(m_context->apiClientProvider())
                .uploadAttachment(fileBytes(tone), u"tone.ogg"_s, u"audio/ogg"_s, user.token));
        // Held by pointer so that the view can be destroyed before the test ends, which is when
        // its download should disappear.
        auto view = std::make_unique<AudioAttachmentPlayer>();
        view->setAttachment(voice(uploaded.url, u"audio/ogg"_s));
        const QString copy = m_server->baseUrl().toString() + u"/media/compatible-audio/"_s +
                             uploaded.url.section(u'/', -1);
        // Only the streamed address fails, so a downloaded local file can still start.
        player(0)->failingSources = {copy};
        view->togglePlayback();
        // Also stops waiting on failure, so a failed fallback is reported at once and not after 30
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(view->playing() || view->failed(), 30000);
        QVERIFY(!view->failed());
        const QString played = player(0)->calls.last();
        QVERIFY2(played.startsWith(u"file:"_s + QDir::tempPath() + u"/pelto-audio-"_s) &&
                     played.endsWith(".m4a"_L1),
                 qPrintable(played));
        // Drops the five characters of "file:" to leave the path.
        const QString downloaded = played.mid(5);
        QVERIFY(QFileInfo(downloaded).size() > 0);
        view.reset();
        // The downloaded file belongs to the view and goes with it; the check retries because the
        // removal may come a little later.
        QTRY_VERIFY(!QFileInfo::exists(downloaded));
    }

private:
    // Players are numbered in the order the views created them; an index past the end gives null.
    InMemoryAudioPlayer* player(int index) {
        auto& players = static_cast<InMemoryAudioPlayers*>(m_context->audioPlayers())->created;
        return index < players.size() ? players[index].data() : nullptr;
    }

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppContext> m_context;
};

QTEST_MAIN(AudioAttachmentPlayerTest)
#include "tst_audioattachmentplayer.moc"
