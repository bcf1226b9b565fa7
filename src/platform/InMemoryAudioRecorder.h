#pragma once

#include "platform/AudioRecorder.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelk {

// A microphone for tests: each step succeeds or fails with a given text, at once or after a
// delay, as the test sets it; `stop` writes `recordedBytes` to the file started. Levels come from
// the test through `levelRead`.
class ZELKCORE_EXPORT InMemoryAudioRecorder : public AudioRecorder {
    Q_OBJECT

public:
    // How one step of the recorder ends.
    struct Step {
        std::optional<QString> failure;
        std::chrono::milliseconds delay{0};
    };

    using AudioRecorder::AudioRecorder;

    bool permissionGranted = true;
    Step startStep;
    Step stopStep;
    Step cancelStep;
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

} // namespace zelk
