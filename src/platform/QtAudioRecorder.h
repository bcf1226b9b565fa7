#pragma once

#include "platform/AudioRecorder.h"
#include "platform/DeviceEvents.h"
#include "platform/InputLevelMeter.h"

#include <QAudioInput>
#include <QMediaCaptureSession>
#include <QMediaRecorder>

namespace zelk {

// The microphone through Qt Multimedia: a QMediaRecorder on the default input writes the file,
// and an InputLevelMeter on the same device gives the levels Qt's recorder does not report.
class ZELKCORE_EXPORT QtAudioRecorder : public AudioRecorder {
    Q_OBJECT

public:
    explicit QtAudioRecorder(QObject* parent = nullptr);
    ~QtAudioRecorder() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<> start(QString path) override;
    QCoro::Task<QString> stop() override;
    QCoro::Task<> cancel() override;

private:
    // Waits until the recorder is in `state`; throws its error or after `limit`.
    QCoro::Task<> awaitState(QMediaRecorder::RecorderState state, std::chrono::milliseconds limit);
    void throwIfFailed() const;

    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    InputLevelMeter m_levels;
    DeviceEvents m_events;
};

class ZELKCORE_EXPORT QtAudioRecorders : public AudioRecorders {
public:
    std::unique_ptr<AudioRecorder> createAudioRecorder() override {
        return std::make_unique<QtAudioRecorder>();
    }
};

} // namespace zelk
