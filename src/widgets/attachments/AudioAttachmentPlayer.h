#pragma once

#include "models/MessageAttachment.h"
#include "zelkcore.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace zelk {

class AudioPlayer;

// The state of one voice message or audio attachment view (`_AudioAttachment`): its own
// player, the play request under way and the texts the view shows. One view in the whole app
// plays at a time: starting one stops the other. Every play request has a number; one that a
// newer request, a cancellation or the view's end overtook never changes the view again.
// WebM, Ogg and Opus audio from the service play from its converted MPEG-4 copy; a stream
// that fails is downloaded and played from the file.
class ZELKCORE_EXPORT AudioAttachmentPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::MessageAttachment attachment READ attachment WRITE setAttachment NOTIFY
                   attachmentChanged)
    // Whether the attachment may be played from this computer: only the sender's own copy.
    Q_PROPERTY(bool localAllowed MEMBER m_localAllowed NOTIFY attachmentChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY stateChanged)
    Q_PROPERTY(qint64 effectiveDuration READ effectiveDuration NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(bool preparing READ preparing NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool seekable READ seekable NOTIFY stateChanged)
    Q_PROPERTY(QString description READ description NOTIFY stateChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY stateChanged)

public:
    // Takes its player and the service's address from the current composition root.
    explicit AudioAttachmentPlayer(QObject* parent = nullptr);
    ~AudioAttachmentPlayer() override;

    MessageAttachment attachment() const { return m_attachment; }
    void setAttachment(const MessageAttachment& attachment);
    qint64 position() const { return m_position; }
    // The player's duration, else the attachment's, in milliseconds; 0 when neither is known.
    qint64 effectiveDuration() const;
    bool playing() const { return m_playing; }
    bool preparing() const { return m_preparing; }
    bool failed() const { return m_failed; }
    double progress() const;
    bool seekable() const;
    QString description() const;
    QString timeText() const;

    // The play button: cancels a request that is still preparing, pauses what plays,
    // otherwise resumes or starts playing.
    Q_INVOKABLE void togglePlayback();
    // A touch at `x` on a waveform `width` wide seeks to that share of `durationMs`.
    Q_INVOKABLE void seekFromWaveOffset(qint64 durationMs, double x, double width);
    // The slider was released at `positionMs`.
    Q_INVOKABLE void seekTo(qint64 positionMs);

    // The view playing now, if any.
    static AudioAttachmentPlayer* activePlayer();

signals:
    void attachmentChanged();
    void stateChanged();

private:
    QCoro::Task<> playRequest(int request);
    QCoro::Task<> play(QString source, int request);
    QCoro::Task<QString> downloadRemoteAudio(QString address);
    bool isCurrentPlayRequest(int request) const { return request == m_requestCounter; }
    void stopOtherActivePlayer();
    void stopFromExternalPlayer();
    void cancelPreparingPlayback();
    void leaveActive();
    void finishPreparing(int request);
    void update(const std::function<void()>& change);
    // `_resolveMediaHref` of the attachment; "" for a local file that may not be played.
    QString mediaHref() const;

    std::unique_ptr<AudioPlayer> m_player;
    QString m_origin;
    QNetworkAccessManager m_network;
    MessageAttachment m_attachment;
    bool m_localAllowed = false;
    qint64 m_position = 0;
    qint64 m_reportedDuration = 0;
    bool m_playing = false;
    bool m_preparing = false;
    bool m_failed = false;
    QString m_downloadedFile;
    QString m_currentSource;
    int m_requestCounter = 0;
};

} // namespace zelk
