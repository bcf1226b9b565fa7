#pragma once

#include "platform/Camera.h"
#include "platform/DeviceEvents.h"

#include <QAudioInput>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaRecorder>

#include <memory>

namespace zelk {

// The cameras Qt Multimedia finds.
class ZELKCORE_EXPORT QtCamera : public Camera {
public:
    QCoro::Task<QList<CameraDescription>> availableCameras() override;
    std::unique_ptr<CameraSession> open(const CameraDescription& camera, CameraPreset preset,
                                        bool withSound) override;
};

// A camera and, with sound, the default microphone, recorded by one QMediaRecorder into an
// MPEG-4 file (H.264 and AAC) in the temporary folder.
class ZELKCORE_EXPORT QtCameraSession : public CameraSession {
    Q_OBJECT

public:
    // A null `device` stands for a camera that is not there: initialising fails.
    QtCameraSession(const QCameraDevice& device, CameraPreset preset, bool withSound);
    ~QtCameraSession() override;

    bool isInitialized() const override { return m_initialized; }
    QCoro::Task<> initialize() override;
    QCoro::Task<> prepareForVideoRecording() override;
    QCoro::Task<> startVideoRecording() override;
    QCoro::Task<RecordedFile> stopVideoRecording() override;
    void setVideoOutput(QObject* output) override;

private:
    void throwIfFailed() const;
    void reportFailure();

    const QCameraDevice m_device;
    const CameraPreset m_preset;
    QMediaCaptureSession m_session;
    QCamera m_camera;
    std::unique_ptr<QAudioInput> m_microphone;
    QMediaRecorder m_recorder;
    DeviceEvents m_events;
    bool m_initialized = false;
};

} // namespace zelk
