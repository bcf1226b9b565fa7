/*
 * Simulates a camera whose steps wait and fail as a test configured them. `open` builds a session
 * that copies the steps and the recording data from the camera, so changing the camera afterwards
 * affects only sessions opened later. Each session method first performs its step, and changes
 * state only if that step did not throw.
 */
#include "platform/InMemoryCamera.h"

#include "platform/MediaCaptureFailure.h"

#include <QFile>

namespace zelk {

using namespace Qt::StringLiterals;

InMemoryCameraSession::InMemoryCameraSession(const InMemoryCamera& camera,
                                             CameraDescription description, CameraPreset preset,
                                             bool withSound)
    : description(std::move(description))
    , preset(preset)
    , withSound(withSound)
    , m_initializeStep(camera.initializeStep)
    , m_prepareStep(camera.prepareStep)
    , m_startStep(camera.startStep)
    , m_stopStep(camera.stopStep)
    , m_recordedPath(camera.recordedPath)
    , m_recordedMimeType(camera.recordedMimeType)
    , m_recordedBytes(camera.recordedBytes) {}

QCoro::Task<> InMemoryCameraSession::initialize() {
    // The session may be destroyed while the step waits; the guard keeps the code below from
    // touching its members then.
    QPointer self = this;
    auto initialized = m_initializeStep.perform();
    co_await std::move(initialized);
    if (!self)
        co_return;
    m_initialized = true;
    emit initializedChanged();
}

QCoro::Task<> InMemoryCameraSession::prepareForVideoRecording() {
    // Nothing of the session is used after the wait, so no guard is needed.
    auto prepared = m_prepareStep.perform();
    co_await std::move(prepared);
}

QCoro::Task<> InMemoryCameraSession::startVideoRecording() {
    QPointer self = this;
    auto started = m_startStep.perform();
    co_await std::move(started);
    if (self)
        m_recording = true;
}

QCoro::Task<RecordedFile> InMemoryCameraSession::stopVideoRecording() {
    QPointer self = this;
    auto stopped = m_stopStep.perform();
    co_await std::move(stopped);
    // There is no file to return once the session is gone, so this throws where the other steps
    // just return.
    if (!self)
        throw MediaCaptureFailure(u"camera_closed"_s);
    // Cleared before the file is opened, so the recording counts as ended even if writing fails.
    m_recording = false;
    QFile file(m_recordedPath);
    // WriteOnly truncates, so a second recording to the same path replaces the first.
    if (!file.open(QIODevice::WriteOnly))
        throw MediaCaptureFailure(file.errorString());
    file.write(m_recordedBytes);
    co_return RecordedFile::at(m_recordedPath, m_recordedMimeType);
}

QCoro::Task<QList<CameraDescription>> InMemoryCamera::availableCameras() {
    ++m_listCount;
    co_return cameras;
}

std::unique_ptr<CameraSession> InMemoryCamera::open(const CameraDescription& camera,
                                                    CameraPreset preset, bool withSound) {
    auto session = std::make_unique<InMemoryCameraSession>(*this, camera, preset, withSound);
    // The caller owns the session; this QPointer only observes it and becomes null when the
    // session is destroyed.
    m_session = session.get();
    return session;
}

} // namespace zelk
