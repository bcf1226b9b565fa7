#pragma once

#include "platform/AudioRecorder.h"
#include "platform/InMemoryStep.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

namespace zelk {

// A microphone for tests: each step succeeds or fails with a given text, at once or after a
// delay, as the test sets it. The file is created at the start and filled with
// `recordedBytes` at the stop. Levels come from the test through `levelRead`.
class ZELKCORE_EXPORT InMemoryAudioRecorder : public AudioRecorder {
    Q_OBJECT

public:
    using AudioRecorder::AudioRecorder;

    bool permissionGranted = true;
    InMemoryStep startStep;
    InMemoryStep stopStep;
    InMemoryStep cancelStep;
    QByteArray recordedBytes = QByteArrayLiteral("m4a");

    bool isRecording() const { return m_recording; }
    QString path() const { return m_path; }
    int startCount() const { return m_startCount; }

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<> start(QString path) override;
    QCoro::Task<QString> stop() override;
    QCoro::Task<> cancel() override;

private:
    bool m_recording = false;
    QString m_path;
    int m_startCount = 0;
};

// Makes in-memory recorders; the test reaches the one made last.
class ZELKCORE_EXPORT InMemoryAudioRecorders : public AudioRecorders {
public:
    InMemoryAudioRecorder* last() const { return m_last; }

    std::unique_ptr<AudioRecorder> createAudioRecorder() override {
        auto recorder = std::make_unique<InMemoryAudioRecorder>();
        m_last = recorder.get();
        return recorder;
    }

private:
    QPointer<InMemoryAudioRecorder> m_last;
};

} // namespace zelk
