#pragma once

#include "platform/RecordedFile.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace zelk {

struct CameraDescription {
    QString id;
    QString name;
    bool facesUser = false;
};

// The picture size asked of a camera; the camera's nearest format is used.
enum class CameraPreset { Low, Medium, High };

// One opened camera: initialised, then prepared for and recording video with sound. Failures
// are thrown as MediaCaptureFailure; a failure after a step has finished is reported by
// `failed`. Destroying the session releases the camera and deletes a recording not stopped.
class ZELKCORE_EXPORT CameraSession : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isInitialized() const = 0;
    virtual QCoro::Task<> initialize() = 0;
    virtual QCoro::Task<> prepareForVideoRecording() = 0;
    virtual QCoro::Task<> startVideoRecording() = 0;
    virtual QCoro::Task<RecordedFile> stopVideoRecording() = 0;
    // Shows the live picture in `output` (a QVideoSink, or a VideoOutput item of QML).
    virtual void setVideoOutput(QObject* output) = 0;

signals:
    void initializedChanged();
    void failed(const QString& message);
};

// The cameras of the machine.
class ZELKCORE_EXPORT Camera {
public:
    virtual ~Camera() = default;

    virtual QCoro::Task<QList<CameraDescription>> availableCameras() = 0;
    virtual std::unique_ptr<CameraSession> open(const CameraDescription& camera,
                                                CameraPreset preset, bool withSound) = 0;
};

} // namespace zelk
