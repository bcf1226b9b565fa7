// Recording a voice message, beside the test microphone (scripts/with-test-microphone.sh
// bench_recording) with a tone whose loudness swells and fades, so that the level readings
// move as speech would move them:
// 1. the conversation screen, against the real service in-process, drawn frame by frame with
//    the software renderer at 60 frames a second while its real microphone records and a level
//    reading arrives every 70 ms: time per frame and the frames over 16 ms;
// 2. the processor time of a ten-second recording: the encoder alone; the level meter alone; the
//    conversation's whole voice recording (encoder, level meter, recording state); the same with
//    its recording row drawn at 60 frames a second. Each as a share of one core, the last two
//    also beyond the encoder's.
#include "ServerTestClient.h"
#include "TestServer.h"

#include "BenchPlatform.h"
#include "SignedInApp.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "features/chat/ChatRecorder.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/VoiceNoteRecorder.h"
#include "platform/InputLevelMeter.h"
#include "platform/QtAudioRecorder.h"

#include <QAudioInput>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaRecorder>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int frames = 600;
constexpr auto frameInterval = 1000.0 / 60;
constexpr auto recordingLength = 10s;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A 440 Hz tone whose loudness swells and fades 1.3 times a second: its peaks sweep from
// about -23 to -3 dBFS, so every few readings the waveform's level changes.
QString writeSwellingTone(const QString& folder) {
    const QString tone = QDir(folder).filePath(u"tone.wav"_s);
    const QString wave = u"0.7*sin(2*PI*440*t)*(0.55+0.45*sin(2*PI*1.3*t))"_s;
    QProcess::execute(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                    u"aevalsrc=exprs=%1|%1:s=44100:d=300"_s.arg(wave), tone});
    return tone;
}

// Draws `count` frames of `window` at 60 a second, calling `step` before each; the time each
// frame took, slowest last.
template <typename Step> QList<double> drawPaced(QQuickWindow& window, int count, Step step) {
    QList<double> times;
    QElapsedTimer pace;
    pace.start();
    for (int frame = 0; frame < count; ++frame) {
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        window.grabWindow();
        times.append(double(timer.nsecsElapsed()) / 1e6);
        // The next frame at its mark, so that the ripple and the readings move as on a screen.
        const auto next = qint64((frame + 1) * frameInterval);
        if (pace.elapsed() < next)
            QTest::qWait(int(next - pace.elapsed()));
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The conversation screen of a direct room with a few messages, its microphone recording.
void drawConversationFrames(TestServer& server) {
    ServerTestClient http(server.baseUrl());
    const TestUser alice = server.signUp(u"alice"_s);
    const TestUser bob = server.signUp(u"bob"_s);
    const QString room = http.openDirect(alice, bob.userId);
    for (int i = 0; i < 30; ++i) {
        const TestUser& sender = i % 3 == 0 ? alice : bob;
        http.sendMessage(sender, room, u"m-%1"_s.arg(i),
                         u"Сообщение %1: договорились встретиться в **семь**"_s.arg(i),
                         {{"sentAt", u"2026-01-01T10:%1:00.000Z"_s.arg(i, 2, 10, QChar(u'0'))}});
    }

    PlatformLayers platform = bench::benchPlatform(server.baseUrl());
    platform.audioRecorders = std::make_unique<QtAudioRecorders>();
    AppContext context(std::move(platform));
    AppContext::setCurrent(&context);
    QQmlApplicationEngine engine;
    auto* window =
        bench::startSignedIn(engine, context, {alice.token, alice.userId, alice.deviceId});
    if (!window)
        qFatal("the app did not start signed in");
    window->resize(1280, 800);
    // Once start-up has routed to the inbox, the conversation opens over it.
    AppRouter* router = context.appRouter();
    if (!QTest::qWaitFor([router] { return router->location() == u"/chats"_s; }))
        qFatal("start-up did not reach the inbox");
    router->push(AppRouter::chatLocation(room));
    ChatRoomController* chat = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            chat = window->findChild<ChatRoomController*>(u"chatRoomController"_s);
            return chat && !chat->isLoading() && chat->messages()->count() > 0;
        },
        20000);
    if (!loaded)
        qFatal("the conversation never showed its messages (%d)",
               chat ? chat->messages()->count() : -1);
    QTest::qWait(2000); // the page transition is over

    VoiceNoteRecorder* voice = chat->recorder()->voice();
    int readings = 0;
    QObject::connect(voice, &VoiceNoteRecorder::recordingLevelChanged, [&] { ++readings; });
    voice->toggleAudioRecording();
    if (!QTest::qWaitFor([voice] { return voice->isRecording(); }, 10000))
        qFatal("the microphone did not start");
    QTest::qWait(1500); // the pipeline's first second is lost; readings come after it
    readings = 0;
    const QList<double> times = drawPaced(*window, frames, [] {});
    voice->cancelAudioRecording();
    QTest::qWait(500);

    const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > 16.0; });
    std::printf("conversation screen while recording, %d frames at 60 a second (software "
                "renderer, 1280 x 800):\n",
                frames);
    std::printf("  median %.2f ms, 95th percentile %.2f ms, 99th %.2f ms, slowest %.2f ms, "
                "%lld over 16 ms\n",
                times.at(frames / 2), times.at(frames * 95 / 100), times.at(frames * 99 / 100),
                times.last(), static_cast<long long>(over));
    std::printf("  %d level changes reached the waveform in %.1f s\n", readings,
                frames * frameInterval / 1000);
    AppContext::setCurrent(nullptr);
}

// A session that is signed in, and a send that goes nowhere.
RecordingLinks quietLinks(const QString& folder) {
    return {
        .session =
            [] {
                return Session{.authToken = u"bench"_s,
                               .userId = u"bench"_s,
                               .deviceId = u"bench"_s,
                               .deviceName = u"bench"_s};
            },
        .isSending = [] { return false; },
        .setErrorText = [](const QString&) {},
        .sendAttachment = [](RecordedAttachment, Session) -> QCoro::Task<> { co_return; },
        .prepareVideoForUpload = {},
        .guessMimeType = {},
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .temporaryFolder = folder,
    };
}

// Records for `recordingLength` between `start` and `stop`, running `during` meanwhile; the
// processor seconds used.
template <typename Start, typename During, typename Stop>
double cpuWhileRecording(Start start, During during, Stop stop) {
    start();
    const double before = processCpuSeconds();
    during();
    const double used = processCpuSeconds() - before;
    stop();
    return used;
}

void waitOutRecording() {
    QTest::qWait(int(std::chrono::milliseconds(recordingLength).count()));
}

double encoderAlone(const QString& path) {
    QMediaCaptureSession session;
    QAudioInput input(QMediaDevices::defaultAudioInput());
    QMediaRecorder recorder;
    session.setAudioInput(&input);
    session.setRecorder(&recorder);
    QtAudioRecorder::useVoiceMessageFormat(recorder);
    recorder.setOutputLocation(QUrl::fromLocalFile(path));
    return cpuWhileRecording(
        [&] {
            recorder.record();
            if (!QTest::qWaitFor(
                    [&] { return recorder.recorderState() == QMediaRecorder::RecordingState; }))
                qFatal("the encoder did not start: %s", qPrintable(recorder.errorString()));
        },
        waitOutRecording,
        [&] {
            recorder.stop();
            (void)QTest::qWaitFor(
                [&] { return recorder.recorderState() == QMediaRecorder::StoppedState; });
        });
}

// The voice recording of a conversation on the real microphone; with `drawn`, its recording
// row is drawn at 60 frames a second meanwhile.
double wholeVoiceRecording(const QString& folder, bool drawn) {
    VoiceNoteRecorder voice(std::make_unique<QtAudioRecorder>(), quietLinks(folder));
    int readings = 0;
    QObject::connect(&voice, &VoiceNoteRecorder::recordingLevelChanged, [&] { ++readings; });

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData("import Zelk\nRecordingRow {}", QUrl());
    std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{u"voice"_s, QVariant::fromValue(&voice)}})));
    if (!row)
        qFatal("%s", qPrintable(component.errorString()));
    QQuickWindow window;
    window.resize(420, 42);
    row->setParentItem(window.contentItem());
    row->setSize(window.size());
    window.show();
    window.grabWindow();

    const auto frameCount = int(std::chrono::milliseconds(recordingLength).count() / frameInterval);
    const double used = cpuWhileRecording(
        [&] {
            voice.toggleAudioRecording();
            if (!QTest::qWaitFor([&] { return voice.isRecording(); }, 10000))
                qFatal("the microphone did not start");
            readings = 0;
        },
        [&] {
            if (drawn)
                drawPaced(window, frameCount, [] {});
            else
                waitOutRecording();
        },
        [&] {
            voice.cancelAudioRecording();
            QTest::qWait(500);
        });
    if (readings == 0)
        qFatal("no level reading reached the recording");
    return used;
}

// The level meter on its own: the input device read alongside, a peak every 70 ms.
double levelMeterAlone() {
    InputLevelMeter meter;
    int readings = 0;
    QObject::connect(&meter, &InputLevelMeter::levelRead, [&] { ++readings; });
    const double used = cpuWhileRecording(
        [&] { meter.start(QMediaDevices::defaultAudioInput(), VoiceNoteFormat{}.levelInterval); },
        waitOutRecording, [&] { meter.stop(); });
    if (readings == 0)
        qFatal("the level meter read nothing");
    return used;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Each measure in turn, `rounds` times over, so that a burst of load elsewhere on the machine
// spoils one round of each rather than one measure.
void measureProcessorTime(const QString& folder) {
    constexpr int rounds = 3;
    QList<double> encoder, meter, recording, drawn;
    for (int round = 0; round < rounds; ++round) {
        encoder.append(encoderAlone(QDir(folder).filePath(u"encoder.m4a"_s)));
        meter.append(levelMeterAlone());
        recording.append(wholeVoiceRecording(folder, false));
        drawn.append(wholeVoiceRecording(folder, true));
    }
    const double seconds = std::chrono::duration<double>(recordingLength).count();
    const double base = median(encoder);
    std::printf("processor time of a %.0f s recording, median of %d rounds (%% of one core):\n",
                seconds, rounds);
    const auto report = [&](const char* what, const QList<double>& used, bool beyond) {
        std::printf("  %-44s %5.1f %%", what, 100 * median(used) / seconds);
        if (beyond)
            std::printf(", beyond the encoder %4.1f %%", 100 * (median(used) - base) / seconds);
        std::printf("   (rounds:");
        for (double one : used)
            std::printf(" %.1f", 100 * one / seconds);
        std::printf(")\n");
    };
    report("encoder alone", encoder, false);
    report("level meter alone", meter, false);
    report("voice recording (encoder, levels, state)", recording, true);
    report("the same, its row drawn at 60 frames/s", drawn, true);
}

} // namespace

int main(int argc, char** argv) {
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(u"zelk.server.info=false"_s);
    QTemporaryDir folder;
    QProcess player;
    player.start(u"paplay"_s, {u"-d"_s, u"vsink"_s, writeSwellingTone(folder.path())});
    if (!player.waitForStarted())
        qFatal("paplay did not start: run beside the test microphone");

    {
        TestServer server;
        drawConversationFrames(server);
    }

    AppContext context(bench::benchPlatform(QUrl(u"http://127.0.0.1:1"_s)));
    AppContext::setCurrent(&context);
    measureProcessorTime(folder.path());
    player.kill();
    player.waitForFinished();
    AppContext::setCurrent(nullptr);
    return 0;
}
