// Renders the conversation while it records, light and dark, to PNG files for people to look
// at (scripts/screens.sh): the composer's recording row twice a moment apart (the waveform
// moves, the timer counts) while a tone plays into the test microphone, and the video-note
// panel recording and then looping its draft, a generated clip the in-memory camera "records".
#include "ServerTestClient.h"
#include "TwoUserFixture.h"
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"

#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "features/chat/ChatRoomController.h"
#include "platform/QtAudioRecorder.h"
#include "zelkcore.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

// A few words from each side, so the recording happens under a real conversation.
void writeConversation(TwoUserFixture& people, const QString& room) {
    const QStringList lines{u"Привет! Ты сегодня в офисе?"_s, u"Да, буду после обеда"_s,
                            u"Запишу тебе голосовое, так быстрее"_s};
    for (int i = 0; i < lines.size(); ++i) {
        // Even lines come from bob and odd ones from alice. With three lines bob writes the first
        // and the last, and alice, whose screen is rendered, answers in between.
        const TestUser& sender = i % 2 == 0 ? people.bob : people.alice;
        // The index goes into both the render-N text and the minute, giving 10:00, 10:01 and
        // 10:02. The pattern has room for one digit only, so an eleventh line would produce a
        // malformed time.
        people.http.sendMessage(sender, room, u"render-%1"_s.arg(i), lines[i],
                                {{u"sentAt"_s, u"2026-12-16T10:0%1:00.000Z"_s.arg(i)}});
    }
}

// A picture that cannot be written only causes a warning, so the rest of the run still produces
// the others.
void save(QQuickWindow& window, const QDir& out, const QString& name) {
    if (!window.grabWindow().save(out.filePath(name)))
        qWarning("cannot write %s", qPrintable(name));
}

// Each call builds its own service, users and app, so nothing from the light run reaches the dark
// one. The locals depend on their order: the engine is destroyed before the context it shows, and
// the context before the service it talks to.
void renderTheme(const QString& mode, const QDir& out, const QString& tone, const QString& clip) {
    TwoUserFixture people;
    const QString room = people.http.openDirect(people.alice, people.bob.userId);
    writeConversation(people, room);

    PlatformLayers platform = inMemoryPlatform(people.server.baseUrl());
    // A stored session for alice stands in for signing in. It has to be in the secure store before
    // the context is built, because start-up restores from there and the wait below depends on it.
    const Session session{.authToken = people.alice.token,
                          .userId = people.alice.userId,
                          .deviceId = people.alice.deviceId,
                          .deviceName = u"render"_s,
                          .hasRestored = true};
    auto secureStore = std::make_unique<InMemorySecureStore>();
    secureStore->setEntry(SessionRepository::storageKey, QString::fromUtf8(session.toJsonText()));
    platform.secureStore = std::move(secureStore);
    platform.preferences->setString(u"zelk_theme_mode"_s, mode);
    // Voice recording uses the Qt recorder in place of the in-memory one, so the waveform comes
    // from real sound input. The camera stays in memory.
    platform.audioRecorders = std::make_unique<QtAudioRecorders>();
    auto camera = std::make_unique<InMemoryCamera>();
    camera->cameras = {{u"front"_s, u"Front"_s, true}};
    // The camera takes 600 ms to initialize, which leaves a window for the "preparing" picture,
    // taken 300 ms after the start. A shorter delay than that pause would lose this state.
    camera->initializeStep.delay = std::chrono::milliseconds(600);
    // Declared before the context, so the folder is removed only after the app that plays the
    // recorded file has been destroyed.
    QTemporaryDir cameraFolder;
    camera->recordedPath = cameraFolder.filePath(u"camera.mp4"_s);
    camera->recordedBytes = fileBytes(clip);
    platform.camera = std::move(camera);
    // The platform is moved away here, so every replacement and preference has to be set above
    // this line.
    AppContext context(std::move(platform));
    SessionController* restored = context.sessionProvider();
    if (!QTest::qWaitFor([restored] { return restored->state().hasRestored; }))
        qFatal("the stored session was never restored");

    QQmlApplicationEngine engine;
    if (!zelk::start(engine, context))
        qFatal("the root object did not load");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    window->resize(760, 720);
    // Once start-up has routed to the inbox, the conversation opens over it.
    AppRouter* router = context.appRouter();
    if (!QTest::qWaitFor([router] { return router->location() == u"/chats"_s; }))
        qFatal("start-up did not reach the inbox");
    router->push(AppRouter::chatLocation(room));
    // The pointer clears itself if the page replaces its controller during the wait, so the
    // condition tests null and not a dangling address.
    QPointer<ChatRoomController> chat;
    const bool opened = QTest::qWaitFor([&] {
        // Looked up again on each poll, since the page may not exist yet right after the push.
        chat = window->findChild<ChatRoomController*>(u"chatRoomController"_s);
        return chat && !chat->isLoading();
    });
    if (!opened)
        qFatal("the conversation did not open");
    QTest::qWait(800);

    // A voice message, the tone playing into the microphone.
    QProcess player;
    // start() returns at once and the tone plays alongside the recording. It lasts 6 s and the
    // pictures fall about 3.2 s and 3.4 s after recording begins, so a start-up of up to roughly
    // 2.5 s still leaves sound in both.
    player.start(u"paplay"_s, {u"-d"_s, u"vsink"_s, tone});
    VoiceNoteRecorder* voice = chat->recorder()->voice();
    voice->toggleAudioRecording();
    // A recorder that does not start is only a warning: the pictures are still saved and show
    // whatever the row displays then.
    if (!QTest::qWaitFor([voice] { return voice->isRecording(); }, 5000))
        qWarning("the microphone did not start: %s", qPrintable(chat->errorText()));
    QTest::qWait(3200);
    save(*window, out, u"voice-recording-%1-a.png"_s.arg(mode));
    QTest::qWait(230);
    save(*window, out, u"voice-recording-%1-b.png"_s.arg(mode));
    // The voice recording is dropped, not sent, so the conversation keeps its three messages and
    // the recorder is free for the video note.
    voice->cancelAudioRecording();
    // The 6 s tone ends by itself within this limit. Leaving the scope with the process still
    // running would make QProcess kill it and complain.
    player.waitForFinished(10000);

    // A video note: preparing, recording, then its draft looping.
    VideoNoteRecorder* note = chat->recorder()->videoNote();
    note->startInlineVideoNote();
    QTest::qWait(300);
    save(*window, out, u"video-note-preparing-%1.png"_s.arg(mode));
    if (!QTest::qWaitFor([note] { return note->isRecordingVideoNote(); }, 5000))
        qWarning("the camera did not start: %s", qPrintable(chat->errorText()));
    QTest::qWait(2200);
    save(*window, out, u"video-note-recording-%1.png"_s.arg(mode));
    // Ending the recording does not give a draft at once, so the pictures wait until one is
    // reported.
    note->endInlineVideoNote();
    if (!QTest::qWaitFor([note] { return note->hasDraft(); }, 5000))
        qWarning("no draft: %s", qPrintable(chat->errorText()));
    QTest::qWait(1200);
    save(*window, out, u"video-note-draft-%1-a.png"_s.arg(mode));
    QTest::qWait(900);
    save(*window, out, u"video-note-draft-%1-b.png"_s.arg(mode));
    // The draft is discarded while the event loop can still run for a moment, before the window
    // and its context are torn down.
    note->discardVideoNoteDraft();
    QTest::qWait(200);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(u"zelk.server.info=false"_s);
    // The first argument names the output folder, and without one it is build/screens under the
    // current directory.
    const QDir out(app.arguments().value(1, u"build/screens"_s));
    QTemporaryDir media;
    // The volume expression swings between 5*(0.6-0.4) = 1 and 5*(0.6+0.4) = 5 three times a
    // second, so the bars differ in height where a plain tone would draw them level. eval=frame is
    // needed for that: by default ffmpeg evaluates the volume once.
    const QString tone =
        runFfmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=330:duration=6"_s, u"-af"_s,
                   u"volume=eval=frame:volume=5*(0.6+0.4*sin(2*PI*3*t))"_s, u"-ar"_s, u"44100"_s,
                   u"-ac"_s, u"2"_s},
                  media.filePath(u"tone.wav"_s));
    const QString clip = writeMp4(QDir(media.path()), u"clip.mp4"_s, 3);
    // An empty path from either generator means its file was not made, and mkpath(".") creates the
    // output folder itself along with its parents.
    if (!out.mkpath(u"."_s) || tone.isEmpty() || clip.isEmpty())
        qFatal("cannot write the media or %s", qPrintable(out.path()));
    renderTheme(u"light"_s, out, tone, clip);
    renderTheme(u"dark"_s, out, tone, clip);
    return 0;
}
