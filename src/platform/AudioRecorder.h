#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

namespace zelk {

// Records the microphone into one file at a time: AAC-LC in an MPEG-4 audio file (".m4a"),
// 44 100 Hz, 2 channels, 128 000 bit/s, with no automatic gain, echo cancellation or noise
// suppression. Failures are thrown as MediaCaptureFailure. One recorder belongs to one screen.
class ZELKCORE_EXPORT AudioRecorder : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds levelInterval{70};

    using QObject::QObject;

    // Whether the user lets the app use the microphone; true where the system has no such
    // permission.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Starts recording into `path`, replacing a file there.
    virtual QCoro::Task<> start(QString path) = 0;
    // Ends the recording and finishes the file; returns its path.
    virtual QCoro::Task<QString> stop() = 0;
    // Ends the recording and deletes its file.
    virtual QCoro::Task<> cancel() = 0;

signals:
    // The input level in dBFS (minus infinity for silence), every `levelInterval` while
    // recording.
    void levelRead(double dbfs);
};

} // namespace zelk
