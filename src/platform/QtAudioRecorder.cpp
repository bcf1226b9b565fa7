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
    m_session.setAudioInput(&m_input);
    m_session.setRecorder(&m_recorder);

    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder.setMediaFormat(format);
    m_recorder.setAudioSampleRate(44100);
    m_recorder.setAudioChannelCount(2);
    m_recorder.setAudioBitRate(128000);
    m_recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    // Qt's capture applies no gain control, echo cancellation or noise suppression.

    m_events.listen(&m_recorder, &QMediaRecorder::recorderStateChanged);
    m_events.listen(&m_recorder, &QMediaRecorder::errorOccurred);
    connect(&m_levels, &InputLevelMeter::levelRead, this, &AudioRecorder::levelRead);
}

QtAudioRecorder::~QtAudioRecorder() {
    m_levels.stop();
    m_recorder.stop();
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
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw MediaCaptureFailure(probe.errorString());
    probe.close();

    m_input.setDevice(device);
    m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
    m_recorder.record();
    auto started = awaitState(QMediaRecorder::RecordingState, startLimit);
    co_await std::move(started);
    m_levels.start(device, levelInterval());
}

QCoro::Task<QString> QtAudioRecorder::stop() {
    m_levels.stop();
    const QString path = m_recorder.actualLocation().toLocalFile();
    m_recorder.stop();
    auto stopped = awaitState(QMediaRecorder::StoppedState, stopLimit);
    co_await std::move(stopped);
    co_return path.isEmpty() ? m_recorder.outputLocation().toLocalFile() : path;
}

QCoro::Task<> QtAudioRecorder::cancel() {
    QString path = m_recorder.actualLocation().toLocalFile();
    if (path.isEmpty())
        path = m_recorder.outputLocation().toLocalFile();
    std::exception_ptr failure;
    try {
        auto stopped = stop();
        co_await std::move(stopped);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!path.isEmpty())
        QFile::remove(path);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> QtAudioRecorder::awaitState(QMediaRecorder::RecorderState state,
                                          std::chrono::milliseconds limit) {
    return m_events.until([this, state] { return m_recorder.recorderState() == state; },
                          [this] { throwIfFailed(); }, limit);
}

void QtAudioRecorder::throwIfFailed() const {
    if (m_recorder.error() != QMediaRecorder::NoError)
        throw MediaCaptureFailure(m_recorder.errorString());
}

} // namespace zelk
