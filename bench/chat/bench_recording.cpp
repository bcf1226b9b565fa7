// Recording a voice message, beside the test microphone with a tone playing into it
// (scripts/with-test-microphone.sh bench_recording):
// 1. the composer's recording row drawn frame by frame with the software renderer while a
//    level reading arrives every 70 ms: time per frame and the frames over 16 ms;
// 2. the processor time of a ten-second recording: the conversation's whole voice recording
//    (encoder, level meter, recording state) against the encoder alone, the difference as a
//    share of one core.
#include "BenchPlatform.h"
#include "core/AppContext.h"
#include "features/chat/VoiceNoteRecorder.h"
#include "platform/QtAudioRecorder.h"

#include <QAudioInput>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int frames = 600;
constexpr auto recordingLength = 10s;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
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

void drawFrames(const QString& folder) {
    auto microphone = std::make_unique<InMemoryAudioRecorder>();
    InMemoryAudioRecorder* levels = microphone.get();
    VoiceNoteRecorder voice(std::move(microphone), quietLinks(folder));
    voice.toggleAudioRecording();
    if (!QTest::qWaitFor([&voice] { return voice.isRecording(); }))
        qFatal("the in-memory recording did not start");

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData("import Zelk\nRecordingRow {}", QUrl());
    std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{u"voice"_s, QVariant::fromValue(&voice)}})));
    if (!row)
        qFatal("%s", qPrintable(component.errorString()));
    QQuickWindow window;
    window.resize(640, 42);
    row->setParentItem(window.contentItem());
    row->setSize(window.size());
    window.show();
    window.grabWindow();

    QList<double> times;
    QElapsedTimer pace;
    pace.start();
    for (int frame = 0; frame < frames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        // A reading every 70 ms at 60 frames a second: one frame in four or five.
        if (frame * 1000 / 60 / 70 != (frame + 1) * 1000 / 60 / 70)
            emit levels->levelRead(-30.0 + 24.0 * ((frame * 7919) % 100) / 100.0);
        QCoreApplication::processEvents();
        window.grabWindow();
        times.append(double(timer.nsecsElapsed()) / 1e6);
        // The next frame at its 16.7 ms mark, so that the ripple animation moves as it would.
        const qint64 next = (frame + 1) * 1000 / 60;
        if (pace.elapsed() < next)
            QTest::qWait(int(next - pace.elapsed()));
    }
    std::sort(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > 16.0; });
    std::printf("recording row, %d frames with the software renderer:\n", frames);
    std::printf("  median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms, %lld over 16 ms\n",
                times.at(frames / 2), times.at(frames * 99 / 100), times.last(),
                static_cast<long long>(over));
}

// Records for `recordingLength` between `start` and `stop`; the processor seconds used.
template <typename Start, typename Stop> double cpuWhileRecording(Start start, Stop stop) {
    start();
    const double before = processCpuSeconds();
    QTest::qWait(int(std::chrono::milliseconds(recordingLength).count()));
    const double used = processCpuSeconds() - before;
    stop();
    return used;
}

double encoderAlone(const QString& path) {
    QMediaCaptureSession session;
    QAudioInput input(QMediaDevices::defaultAudioInput());
    QMediaRecorder recorder;
    session.setAudioInput(&input);
    session.setRecorder(&recorder);
    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    recorder.setMediaFormat(format);
    recorder.setAudioSampleRate(44100);
    recorder.setAudioChannelCount(2);
    recorder.setAudioBitRate(128000);
    recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    recorder.setOutputLocation(QUrl::fromLocalFile(path));
    return cpuWhileRecording(
        [&] {
            recorder.record();
            if (!QTest::qWaitFor(
                    [&] { return recorder.recorderState() == QMediaRecorder::RecordingState; }))
                qFatal("the encoder did not start: %s", qPrintable(recorder.errorString()));
        },
        [&] {
            recorder.stop();
            (void)QTest::qWaitFor(
                [&] { return recorder.recorderState() == QMediaRecorder::StoppedState; });
        });
}

double wholeVoiceRecording(const QString& folder) {
    VoiceNoteRecorder voice(std::make_unique<QtAudioRecorder>(), quietLinks(folder));
    int readings = 0;
    QObject::connect(&voice, &VoiceNoteRecorder::recordingLevelChanged, [&] { ++readings; });
    const double used = cpuWhileRecording(
        [&] {
            voice.toggleAudioRecording();
            if (!QTest::qWaitFor([&] { return voice.isRecording(); }))
                qFatal("the microphone did not start");
        },
        [&] {
            voice.cancelAudioRecording();
            QTest::qWait(500);
        });
    std::printf("  (%d level changes reached the recording state)\n", readings);
    return used;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    AppContext context(bench::benchPlatform(QUrl(u"http://127.0.0.1:1"_s)));
    AppContext::setCurrent(&context);
    QTemporaryDir folder;
    drawFrames(folder.path());

    // A tone into the test microphone for both recordings.
    const QString tone = QDir(folder.path()).filePath(u"tone.wav"_s);
    QProcess::execute(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                    u"sine=frequency=440:duration=30"_s, u"-ar"_s, u"44100"_s,
                                    u"-ac"_s, u"2"_s, tone});
    QProcess player;
    player.start(u"paplay"_s, {u"-d"_s, u"vsink"_s, tone});
    const double encoder = encoderAlone(QDir(folder.path()).filePath(u"encoder.m4a"_s));
    const double whole = wholeVoiceRecording(folder.path());
    player.kill();
    player.waitForFinished();
    const double seconds = std::chrono::duration<double>(recordingLength).count();
    std::printf("processor time of a %.0f s recording:\n", seconds);
    std::printf("  encoder alone %.3f s (%.1f %% of a core)\n", encoder, 100 * encoder / seconds);
    std::printf("  whole voice recording %.3f s (%.1f %% of a core)\n", whole,
                100 * whole / seconds);
    std::printf("  beyond the encoder: %.1f %% of a core\n", 100 * (whole - encoder) / seconds);
    AppContext::setCurrent(nullptr);
    return 0;
}
