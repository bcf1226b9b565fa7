#pragma once

#include "features/chat/RecordingLinks.h"
#include "features/chat/VoiceNoteFormat.h"
#include "zelkcore.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace zelk {

class AudioRecorder;

// A voice message of a conversation or a wall, recorded between two presses of the composer's
// voice button and sent as an "audio" attachment; cancel discards it. Idle, then preparing
// (`isPreparingRecording`), then recording (`isRecording`), then idle again.
class ZELKCORE_EXPORT VoiceNoteRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(bool isPreparingRecording READ isPreparingRecording NOTIFY stateChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
    // What the composer shows as recording: preparing or recording.
    Q_PROPERTY(bool isActive READ isActive NOTIFY stateChanged)
    Q_PROPERTY(double recordingLevel READ recordingLevel NOTIFY recordingLevelChanged)
    Q_PROPERTY(QString recordingLabel READ recordingLabel NOTIFY recordingLabelChanged)

public:
    static constexpr std::chrono::milliseconds defaultStopLimit{4000};
    static constexpr std::chrono::milliseconds defaultCancelLimit{2000};

    VoiceNoteRecorder(std::unique_ptr<AudioRecorder> recorder, RecordingLinks links,
                      VoiceNoteFormat format = {}, QObject* parent = nullptr);
    // A recording still running is dropped with its file.
    ~VoiceNoteRecorder() override;

    bool isPreparingRecording() const { return m_isPreparingRecording; }
    bool isRecording() const { return m_isRecording; }
    bool isActive() const { return m_isPreparingRecording || m_isRecording; }
    double recordingLevel() const { return m_recordingLevel; }
    QString recordingLabel() const;
    std::optional<QDateTime> recordingStartedAt() const { return m_recordingStartedAt; }

    void setTimeLimits(std::chrono::milliseconds stop, std::chrono::milliseconds cancel);

    // The voice button: starts a recording, or stops the running one and sends it.
    Q_INVOKABLE void toggleAudioRecording();
    // The composer's cancel: ends the recording and sends nothing.
    Q_INVOKABLE void cancelAudioRecording();

signals:
    void stateChanged();
    void recordingLevelChanged();
    void recordingLabelChanged();

private:
    QCoro::Task<> startRecording();
    QCoro::Task<> stopAndSend();
    QCoro::Task<std::optional<QString>> stopAudioRecorderSafely();
    QCoro::Task<> discardAudioRecorderSafely();
    QCoro::Task<> finishDiscarding();
    QString voiceNoteName() const;
    void readLevel(double dbfs);
    void setState(bool preparing, bool recording, std::optional<QDateTime> startedAt);
    void setRecordingLevel(double level);
    void unsubscribeLevels();

    std::unique_ptr<AudioRecorder> m_recorder;
    RecordingLinks m_links;
    VoiceNoteFormat m_format;
    std::chrono::milliseconds m_stopLimit = defaultStopLimit;
    std::chrono::milliseconds m_cancelLimit = defaultCancelLimit;
    bool m_isPreparingRecording = false;
    bool m_isRecording = false;
    std::optional<QDateTime> m_recordingStartedAt;
    double m_recordingLevel = 0;
    QMetaObject::Connection m_amplitudeSubscription;
    // Refreshes the label's seconds when no level reading comes.
    QTimer m_labelTicker;
    QString m_recordingPath;
    // The recorder is stopping or cancelling the last recording.
    bool m_isFinishing = false;
    // Counts starts and cancels, so a start that a cancel overtook knows it is stale.
    quint64 m_attempt = 0;
};

} // namespace zelk
