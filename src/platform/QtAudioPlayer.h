#pragma once

#include "platform/AudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <chrono>

namespace zelk {

// Audio playback on Qt Multimedia. The player always has an audio output attached: without
// one the GStreamer backend reports every source as invalid media.
class ZELKCORE_EXPORT QtAudioPlayer : public AudioPlayer {
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    QCoro::Task<> playFile(QString path, std::optional<QString> mimeType) override;
    QCoro::Task<> playUrl(QUrl url, std::optional<QString> mimeType) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void seek(qint64 positionMs) override;

    // How long a source may take to start before it counts as failed.
    void setStartTimeout(std::chrono::milliseconds timeout) { m_startTimeout = timeout; }

signals:
    // The source being started played or failed; for the awaiting play call.
    void startSettled();

private:
    QCoro::Task<> playSource(QUrl source);
    void checkStarted();
    void settleStart(const QString& error);

    QAudioOutput m_output;
    QMediaPlayer m_player;
    std::chrono::milliseconds m_startTimeout{20000};
    // How the last start ended: "" when it plays, else why it failed; none while it runs.
    std::optional<QString> m_startResult;
};

class ZELKCORE_EXPORT QtAudioPlayers : public AudioPlayers {
public:
    std::unique_ptr<AudioPlayer> createAudioPlayer() override {
        return std::make_unique<QtAudioPlayer>();
    }
};

} // namespace zelk
