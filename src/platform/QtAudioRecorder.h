#pragma once

#include "platform/AudioRecorder.h"
#include "platform/DeviceEvents.h"
#include "platform/InputLevelMeter.h"

#include <QAudioInput>
#include <QMediaCaptureSession>
#include <QMediaRecorder>

#include <memory>

namespace zelk {

// The microphone through Qt Multimedia: a QMediaRecorder on the default input writes the file,
// and an InputLevelMeter on the same device gives the levels Qt's recorder does not report.
// The capture pipeline is built at the first recording: every open conversation has a
// recorder, and building one costs more than opening a conversation should.
class ZELKCORE_EXPORT QtAudioRecorder : public AudioRecorder {
    Q_OBJECT

public:
    explicit QtAudioRecorder(QObject* parent = nullptr);
    ~QtAudioRecorder() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<> start(QString path) override;
    QCoro::Task<QString> stop() override;
    QCoro::Task<> cancel() override;

    // Sets `recorder` to write voice messages: AAC-LC in MPEG-4 audio, 44.1 kHz stereo at a
    // constant 128 kbit/s.
    static void useVoiceMessageFormat(QMediaRecorder& recorder);

private:
    // Waits until the recorder is in `state`; throws its error or after `limit`.
    QCoro::Task<> awaitState(QMediaRecorder::RecorderState state, std::chrono::milliseconds limit);
    void throwIfFailed() const;
    QMediaRecorder& recorder();

    struct Capture {
        QMediaCaptureSession session;
        QAudioInput input;
        QMediaRecorder recorder;
    };
    std::unique_ptr<Capture> m_capture;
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
