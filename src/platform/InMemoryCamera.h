#pragma once

#include "platform/Camera.h"
#include "platform/InMemoryStep.h"

#include <QByteArray>
#include <QDir>
#include <QPointer>

namespace zelk {

class InMemoryCamera;

// An opened in-memory camera; its steps are those its camera held when it was opened.
class ZELKCORE_EXPORT InMemoryCameraSession : public CameraSession {
    Q_OBJECT

public:
    InMemoryCameraSession(const InMemoryCamera& camera, CameraDescription description,
                          CameraPreset preset, bool withSound);

    const CameraDescription description;
    const CameraPreset preset;
    const bool withSound;

    bool isInitialized() const override { return m_initialized; }
    bool isRecording() const { return m_recording; }
    QCoro::Task<> initialize() override;
    QCoro::Task<> prepareForVideoRecording() override;
    QCoro::Task<> startVideoRecording() override;
    QCoro::Task<RecordedFile> stopVideoRecording() override;
    void setVideoOutput(QObject*) override {}

    // The camera breaks down while it runs.
    void fail(const QString& message) { emit failed(message); }

private:
    const InMemoryStep m_initializeStep;
    const InMemoryStep m_prepareStep;
    const InMemoryStep m_startStep;
    const InMemoryStep m_stopStep;
    const QString m_recordedPath;
    const QString m_recordedMimeType;
    const QByteArray m_recordedBytes;
    bool m_initialized = false;
    bool m_recording = false;
};

// Cameras for tests: the list and each step of an opened session are set by the test; a stop
// writes `recordedBytes` to `recordedPath` and reports `recordedMimeType`.
class ZELKCORE_EXPORT InMemoryCamera : public Camera {
public:
    QList<CameraDescription> cameras;
    InMemoryStep initializeStep;
    InMemoryStep prepareStep;
    InMemoryStep startStep;
    InMemoryStep stopStep;
    QString recordedPath;
    QString recordedMimeType = QStringLiteral("video/mp4");
    QByteArray recordedBytes = QByteArrayLiteral("mp4");

    int listCount() const { return m_listCount; }
    // The session opened last, while it is open.
    InMemoryCameraSession* session() const { return m_session; }

    QCoro::Task<QList<CameraDescription>> availableCameras() override;
    std::unique_ptr<CameraSession> open(const CameraDescription& camera, CameraPreset preset,
                                        bool withSound) override;

private:
    friend class InMemoryCameraSession;
    int m_listCount = 0;
    QPointer<InMemoryCameraSession> m_session;
};

} // namespace zelk
