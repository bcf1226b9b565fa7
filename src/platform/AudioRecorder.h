#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace zelk {

// Records the microphone into one file at a time: AAC-LC in an MPEG-4 audio file (".m4a"),
// 44 100 Hz, 2 channels, 128 000 bit/s, with no automatic gain, echo cancellation or noise
// suppression. Failures are thrown as MediaCaptureFailure. One recorder belongs to one screen.
class ZELKCORE_EXPORT AudioRecorder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // How often `levelRead` comes; set before the start.
    std::chrono::milliseconds levelInterval() const { return m_levelInterval; }
    void setLevelInterval(std::chrono::milliseconds interval) { m_levelInterval = interval; }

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

private:
    std::chrono::milliseconds m_levelInterval{70};
};

// Makes the recorder of each screen that records.
class ZELKCORE_EXPORT AudioRecorders {
public:
    virtual ~AudioRecorders() = default;
    virtual std::unique_ptr<AudioRecorder> createAudioRecorder() = 0;
};

} // namespace zelk
