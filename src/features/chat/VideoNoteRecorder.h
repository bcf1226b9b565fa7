#pragma once

#include "features/chat/RecordingLinks.h"
#include "platform/Camera.h"
#include "platform/RecordedFile.h"
#include "zelkcore.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace zelk {

// A round video note ("кружок") of the conversation: recorded while the composer's video
// button is held, kept as a looping draft in the panel above the composer, then sent as a
// "video_note" attachment, retaken or deleted. Idle, preparing (`isPreparingVideoNote`),
// recording (`isRecordingVideoNote`), draft (`hasDraft`), sending (`isSendingVideoNote`).
// The panel's player loops `draftUrl`; it belongs to the panel and goes with the draft.
class ZELKCORE_EXPORT VideoNoteRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(bool isPreparingVideoNote READ isPreparingVideoNote NOTIFY stateChanged)
    Q_PROPERTY(bool isRecordingVideoNote READ isRecordingVideoNote NOTIFY stateChanged)
    Q_PROPERTY(bool isSendingVideoNote READ isSendingVideoNote NOTIFY stateChanged)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY draftChanged)
    Q_PROPERTY(QUrl draftUrl READ draftUrl NOTIFY draftChanged)
    // The panel is shown while preparing, recording or with a draft.
    Q_PROPERTY(bool isPanelVisible READ isPanelVisible NOTIFY panelChanged)
    Q_PROPERTY(bool isCameraInitialized READ isCameraInitialized NOTIFY cameraChanged)
    Q_PROPERTY(int videoNoteSeconds READ videoNoteSeconds NOTIFY videoNoteSecondsChanged)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY panelChanged)
    Q_PROPERTY(QString panelSubtitle READ panelSubtitle NOTIFY panelChanged)

public:
    // Whether another recording or a send keeps a press from starting a video note.
    using Blocked = std::function<bool()>;

    VideoNoteRecorder(Camera& camera, RecordingLinks links, Blocked blocked,
                      QObject* parent = nullptr);
    // The camera and the ticker are released; a draft still being made is deleted.
    ~VideoNoteRecorder() override;

    bool isPreparingVideoNote() const { return m_isPreparingVideoNote; }
    bool isRecordingVideoNote() const { return m_isRecordingVideoNote; }
    bool isSendingVideoNote() const { return m_isSendingVideoNote; }
    bool isBusy() const { return m_isPreparingVideoNote || m_isRecordingVideoNote; }
    bool hasDraft() const { return m_videoNoteDraft.has_value(); }
    std::optional<RecordedFile> videoNoteDraft() const { return m_videoNoteDraft; }
    QUrl draftUrl() const;
    bool isPanelVisible() const { return isBusy() || hasDraft(); }
    bool isCameraInitialized() const;
    int videoNoteSeconds() const { return m_videoNoteSeconds; }
    QString panelTitle() const;
    QString panelSubtitle() const;

    // A plain tap on the video button.
    Q_INVOKABLE void recordVideoNote();
    // The press on the video button begins, ends, or is interrupted (which keeps the clip too).
    Q_INVOKABLE void startInlineVideoNote();
    Q_INVOKABLE void endInlineVideoNote();
    Q_INVOKABLE void cancelInlineVideoNoteGesture();
    // The panel's "Отправить", "Переснять" and "Удалить"; the last two wait while it sends.
    Q_INVOKABLE void sendVideoNoteDraft();
    Q_INVOKABLE void retakeVideoNoteDraft() { discardVideoNoteDraft(); }
    Q_INVOKABLE void discardVideoNoteDraft();
    // Where the live picture goes (the panel's VideoOutput), now and for later cameras.
    Q_INVOKABLE void showLivePicture(QObject* output);

signals:
    void stateChanged();
    void draftChanged();
    void panelChanged();
    void cameraChanged();
    void videoNoteSecondsChanged();

private:
    QCoro::Task<> start();
    QCoro::Task<> stopInlineVideoNote();
    QCoro::Task<> send(RecordedFile draft, Session session);
    void endPress();
    // Deletes the draft and its file, also while it is being sent.
    void dropDraft();
    void setVideoNoteDraft(const RecordedFile& draft);
    void disposeVideoNoteCamera();
    void tick();
    void setFlags(bool preparing, bool recording);
    void setSending(bool sending);
    void setVideoNoteSeconds(int seconds);

    Camera& m_camera;
    RecordingLinks m_links;
    Blocked m_blocked;
    bool m_isPreparingVideoNote = false;
    bool m_isRecordingVideoNote = false;
    bool m_videoNoteStopRequested = false;
    bool m_isSendingVideoNote = false;
    // A stop runs: a second release or a camera failure meanwhile adds nothing.
    bool m_isStopping = false;
    std::optional<QDateTime> m_videoNoteStartedAt;
    int m_videoNoteSeconds = 0;
    QTimer m_videoNoteTicker;
    std::unique_ptr<CameraSession> m_videoNoteCamera;
    std::optional<QList<CameraDescription>> m_availableCameras;
    std::optional<RecordedFile> m_videoNoteDraft;
    QPointer<QObject> m_livePicture;
};

} // namespace zelk
