#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

namespace zelk {

// A source the player could not start: missing, unreadable, of an unknown format, or silent
// past the time limit.
class ZELKCORE_EXPORT MediaPlaybackFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One audio player, owned by the view that plays through it; destroying it releases it.
class ZELKCORE_EXPORT AudioPlayer : public QObject {
    Q_OBJECT

public:
    // `mimeType` tells the player what the source holds when its name does not.
    // Both complete once playback has started and throw MediaPlaybackFailure otherwise.
    virtual QCoro::Task<> playFile(QString path, std::optional<QString> mimeType) = 0;
    virtual QCoro::Task<> playUrl(QUrl url, std::optional<QString> mimeType) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;

signals:
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void playingChanged(bool playing);
    // The source played to its end.
    void completed();

protected:
    explicit AudioPlayer(QObject* parent = nullptr)
        : QObject(parent) {}
};

// Makes the players of the audio views.
class ZELKCORE_EXPORT AudioPlayers {
public:
    virtual ~AudioPlayers() = default;
    virtual std::unique_ptr<AudioPlayer> createAudioPlayer() = 0;
};

} // namespace zelk
