/*
 * Records video from a camera through Qt Multimedia, turning the changing states of camera and
 * recorder into coroutines that can be awaited. QtCamera finds a device by its id and hands it to
 * a session, whose constructor wires camera, optional microphone and recorder together. The caller
 * then initializes, prepares, starts and stops, in that order. Each wait watches one state through
 * the shared m_events, with a time limit and a check that throws once the camera or the recorder
 * holds an error. The same errors are also emitted as a signal, so a failure between two waits is
 * noticed too.
 */
#include "platform/QtCamera.h"

#include "platform/MediaCaptureFailure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QUrl>

#include <cstdlib>

namespace zelk {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// A camera may take a few seconds to power up; finishing a file is quicker.
constexpr auto openLimit = 10s;
constexpr auto recordLimit = 5s;

int pictureHeight(CameraPreset preset) {
    switch (preset) {
    case CameraPreset::Low:
        return 240;
    case CameraPreset::Medium:
        return 480;
    case CameraPreset::High:
        return 720;
    }
    // Reached only for a value outside the three presets, which then counts as Medium.
    return 480;
}

// The format whose picture height is nearest the preset's, the faster one of equals.
QCameraFormat formatFor(const QCameraDevice& device, CameraPreset preset) {
    const int height = pictureHeight(preset);
    QCameraFormat best;
    for (const QCameraFormat& format : device.videoFormats()) {
        const int distance = std::abs(format.resolution().height() - height);
        const int bestDistance = std::abs(best.resolution().height() - height);
        // The null check lets the first format in, whatever its height. For Medium (480), heights
        // of 360 and 720 are 120 and 240 away, so 360 wins; between two formats of 480 the higher
        // maximum frame rate decides.
        if (best.isNull() || distance < bestDistance ||
            (distance == bestDistance && format.maxFrameRate() > best.maxFrameRate()))
            best = format;
    }
    // Still null when the device lists no formats.
    return best;
}
} // namespace

QCoro::Task<QList<CameraDescription>> QtCamera::availableCameras() {
    QList<CameraDescription> cameras;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        cameras.append({QString::fromUtf8(device.id()), device.description(),
                        device.position() == QCameraDevice::FrontFace});
    co_return cameras;
}

std::unique_ptr<CameraSession> QtCamera::open(const CameraDescription& camera, CameraPreset preset,
                                              bool withSound) {
    // Stays null when no present camera has the id. The session is built all the same, and the
    // caller learns of it from initialize().
    QCameraDevice found;
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == camera.id)
            found = device;
    }
    return std::make_unique<QtCameraSession>(found, preset, withSound);
}

QtCameraSession::QtCameraSession(const QCameraDevice& device, CameraPreset preset, bool withSound)
    : m_device(device)
    , m_preset(preset) {
    // With a null device m_camera keeps the default it was built with, but initialize() throws
    // before it could be started.
    if (!device.isNull())
        m_camera.setCameraDevice(device);
    m_session.setCamera(&m_camera);
    if (withSound) {
        // The capture session does not own its audio input, so m_microphone has to keep it alive.
        m_microphone = std::make_unique<QAudioInput>();
        m_session.setAudioInput(m_microphone.get());
    }
    m_session.setRecorder(&m_recorder);

    // Every state a wait tests needs its signal registered here: activeChanged for initialize(),
    // recorderStateChanged for starting and stopping, and both error signals for throwIfFailed().
    m_events.listen(&m_camera, &QCamera::activeChanged);
    m_events.listen(&m_camera, &QCamera::errorOccurred);
    m_events.listen(&m_recorder, &QMediaRecorder::recorderStateChanged);
    m_events.listen(&m_recorder, &QMediaRecorder::errorOccurred);
    connect(&m_camera, &QCamera::errorOccurred, this, &QtCameraSession::reportFailure);
    connect(&m_recorder, &QMediaRecorder::errorOccurred, this, &QtCameraSession::reportFailure);
}

QtCameraSession::~QtCameraSession() {
    // A recording nobody stopped is of no use to anyone: its file goes with the session.
    const bool unfinished = m_recorder.recorderState() != QMediaRecorder::StoppedState;
    // State and path are read before stop(), after which the state may no longer tell an
    // unfinished recording from a finished one.
    const QString path = m_recorder.actualLocation().toLocalFile();
    m_recorder.stop();
    m_camera.stop();
    if (unfinished && !path.isEmpty())
        QFile::remove(path);
}

QCoro::Task<> QtCameraSession::initialize() {
    if (m_device.isNull())
        throw MediaCaptureFailure(u"camera_not_available"_s);
    // The format is set before start(), so the camera opens with it.
    m_camera.setCameraFormat(formatFor(m_device, m_preset));
    m_camera.start();
    // start() only asks for the camera; it becomes active later, once the device has powered up.
    auto active = m_events.until([this] { return m_camera.isActive(); },
                                 [this] { throwIfFailed(); }, openLimit);
    co_await std::move(active);
    // Set only after the wait succeeded: an exception from it leaves the session uninitialized,
    // and preparing still refuses.
    m_initialized = true;
    emit initializedChanged();
}

QCoro::Task<> QtCameraSession::prepareForVideoRecording() {
    if (!m_initialized)
        throw MediaCaptureFailure(u"camera_not_initialized"_s);
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder.setMediaFormat(format);
    m_recorder.setQuality(QMediaRecorder::NormalQuality);
    // The time in milliseconds gives successive recordings different names in the shared temporary
    // folder.
    const QString name =
        u"pelto-video-%1.mp4"_s.arg(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
    m_recorder.setOutputLocation(QUrl::fromLocalFile(QDir::temp().filePath(name)));
    co_return;
}

QCoro::Task<> QtCameraSession::startVideoRecording() {
    m_recorder.record();
    auto recording = m_events.until(
        [this] { return m_recorder.recorderState() == QMediaRecorder::RecordingState; },
        [this] { throwIfFailed(); }, recordLimit);
    co_await std::move(recording);
}

QCoro::Task<RecordedFile> QtCameraSession::stopVideoRecording() {
    m_recorder.stop();
    auto stopped = m_events.until(
        [this] { return m_recorder.recorderState() == QMediaRecorder::StoppedState; },
        [this] { throwIfFailed(); }, recordLimit);
    // Pending sound and pictures are still being written after stop() returns; the file is
    // finished only when the recorder reaches StoppedState.
    co_await std::move(stopped);
    co_return RecordedFile::at(m_recorder.actualLocation().toLocalFile(), u"video/mp4"_s);
}

void QtCameraSession::setVideoOutput(QObject* output) {
    m_session.setVideoOutput(output);
}

// The camera is checked first, so its message is the one reported when both have failed.
void QtCameraSession::throwIfFailed() const {
    if (m_camera.error() != QCamera::NoError)
        throw MediaCaptureFailure(m_camera.errorString());
    if (m_recorder.error() != QMediaRecorder::NoError)
        throw MediaCaptureFailure(m_recorder.errorString());
}

// Receives the error signals of both objects and reads their current errors instead of the
// signal's arguments. Nothing is emitted when neither holds an error.
void QtCameraSession::reportFailure() {
    if (m_camera.error() != QCamera::NoError)
        emit failed(m_camera.errorString());
    else if (m_recorder.error() != QMediaRecorder::NoError)
        emit failed(m_recorder.errorString());
}

} // namespace zelk
