/*
 * Records the default microphone to a file, with a level meter running beside the recorder. start
 * checks the device and the path, has recorder() build the pipeline if there is none, and waits
 * for the recording state before it starts the meter. stop and cancel end the meter first and then
 * wait for the recorder to finish. Those waits go through awaitState, which watches the recorder's
 * state and its error.
 */
#include "platform/QtAudioRecorder.h"

#include "platform/MediaCaptureFailure.h"

#include <QFile>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QUrl>

namespace zelk {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// The pipeline starts within a moment; finishing the file may take a little longer.
constexpr auto startLimit = 5s;
constexpr auto stopLimit = 10s;
} // namespace

QtAudioRecorder::QtAudioRecorder(QObject* parent)
    : AudioRecorder(parent) {
    connect(&m_levels, &InputLevelMeter::levelRead, this, &AudioRecorder::levelRead);
}

QtAudioRecorder::~QtAudioRecorder() {
    m_levels.stop();
    if (m_capture)
        m_capture->recorder.stop();
}

// Builds the pipeline on the first call and returns the same recorder afterwards, so the format
// and the event connections are set up once.
QMediaRecorder& QtAudioRecorder::recorder() {
    if (m_capture)
        return m_capture->recorder;
    m_capture = std::make_unique<Capture>();
    m_capture->session.setAudioInput(&m_capture->input);
    m_capture->session.setRecorder(&m_capture->recorder);

    QMediaRecorder& recorder = m_capture->recorder;
    useVoiceMessageFormat(recorder);
    // Qt's capture applies no gain control, echo cancellation or noise suppression.

    m_events.listen(&recorder, &QMediaRecorder::recorderStateChanged);
    // A state change can meet the condition awaitState waits for; an error gives throwIfFailed
    // something to throw.
    m_events.listen(&recorder, &QMediaRecorder::errorOccurred);
    return recorder;
}

void QtAudioRecorder::useVoiceMessageFormat(QMediaRecorder& recorder) {
    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    recorder.setMediaFormat(format);
    recorder.setAudioSampleRate(44100);
    recorder.setAudioChannelCount(2);
    recorder.setAudioBitRate(128000);
    // Constant bit rate mode makes the encoder follow the rate above: 128000 bit/s is about 960 kB
    // a minute.
    recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
}

QCoro::Task<bool> QtAudioRecorder::hasPermission() {
    // Desktop Linux has no microphone permission: a missing device fails the start instead.
    co_return true;
}

QCoro::Task<> QtAudioRecorder::start(QString path) {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        throw MediaCaptureFailure(u"microphone_not_available"_s);
    // The encoder reports an unwritable place only once it runs; find out before.
    QFile probe(path);
    // Opening creates the file or empties an existing one, so earlier content at this path is gone
    // even if recording then fails to start.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw MediaCaptureFailure(probe.errorString());
    probe.close();

    // This call must come first, as it creates the m_capture used on the next line.
    QMediaRecorder& recording = recorder();
    m_capture->input.setDevice(device);
    recording.setOutputLocation(QUrl::fromLocalFile(path));
    recording.record();
    auto started = awaitState(QMediaRecorder::RecordingState, startLimit);
    co_await std::move(started);
    // Reached only once recording runs, so a failed start emits no levels.
    m_levels.start(device, levelInterval());
}

QCoro::Task<QString> QtAudioRecorder::stop() {
    m_levels.stop();
    if (!m_capture)
        co_return QString(); // nothing was ever recorded
    QMediaRecorder& recording = m_capture->recorder;
    const QString path = recording.actualLocation().toLocalFile();
    recording.stop();
    auto stopped = awaitState(QMediaRecorder::StoppedState, stopLimit);
    co_await std::move(stopped);
    // The recorder may not have reported an actual location; the requested one is returned then.
    co_return path.isEmpty() ? recording.outputLocation().toLocalFile() : path;
}

QCoro::Task<> QtAudioRecorder::cancel() {
    // The path is taken before stopping, because stop returns none when it throws. Without a
    // pipeline it stays empty and no file is removed.
    QString path;
    if (m_capture) {
        path = m_capture->recorder.actualLocation().toLocalFile();
        if (path.isEmpty())
            path = m_capture->recorder.outputLocation().toLocalFile();
    }
    std::exception_ptr failure;
    try {
        auto stopped = stop();
        co_await std::move(stopped);
    } catch (...) {
        // Held back so that the file is removed first: if stopping fails, the recording is still
        // deleted and the caller then gets the failure.
        failure = std::current_exception();
    }
    if (!path.isEmpty())
        QFile::remove(path);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> QtAudioRecorder::awaitState(QMediaRecorder::RecorderState state,
                                          std::chrono::milliseconds limit) {
    // Both callbacks use m_capture without a check, so the pipeline must exist before awaitState
    // is called.
    return m_events.until([this, state] { return m_capture->recorder.recorderState() == state; },
                          [this] { throwIfFailed(); }, limit);
}

void QtAudioRecorder::throwIfFailed() const {
    if (m_capture->recorder.error() != QMediaRecorder::NoError)
        throw MediaCaptureFailure(m_capture->recorder.errorString());
}

} // namespace zelk
