#pragma once

#include "platform/AudioPlayer.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroSignal>

namespace zelk {

// An audio player for tests: it plays nothing and records what it was asked. A start
// completes at once, or waits for `finishStart` while starts are held; a source named in
// `failingSources` fails to start.
class ZELKCORE_EXPORT InMemoryAudioPlayer : public AudioPlayer {
    Q_OBJECT

public:
    QStringList failingSources;
    bool holdStarts = false;
    // "file:…", "url:…", "pause", "resume", "stop", "seek:…", in order.
    QStringList calls;

    QCoro::Task<> playFile(QString path, std::optional<QString> mimeType) override {
        auto starting = start(QStringLiteral("file:") + path, mimeType);
        co_await std::move(starting);
    }
    QCoro::Task<> playUrl(QUrl url, std::optional<QString> mimeType) override {
        auto starting = start(QStringLiteral("url:") + url.toString(), mimeType);
        co_await std::move(starting);
    }
    void pause() override {
        calls.append(QStringLiteral("pause"));
        emit playingChanged(false);
    }
    void resume() override {
        calls.append(QStringLiteral("resume"));
        emit playingChanged(true);
    }
    void stop() override {
        calls.append(QStringLiteral("stop"));
        ++m_starts; // a start still held ends as a failure, as a real player's does
        emit playingChanged(false);
    }
    void seek(qint64 positionMs) override {
        calls.append(QStringLiteral("seek:") + QString::number(positionMs));
        emit positionChanged(positionMs);
    }

    std::optional<QString> lastMimeType;

    // Lets held starts go on.
    void finishStart() { emit released(); }

signals:
    void released();

private:
    int m_starts = 0;

    QCoro::Task<> start(QString call, std::optional<QString> mimeType) {
        calls.append(call);
        lastMimeType = mimeType;
        QPointer self = this;
        const int startNumber = ++m_starts;
        if (holdStarts) {
            auto waiting = qCoro(this, &InMemoryAudioPlayer::released);
            co_await std::move(waiting);
            if (!self)
                co_return;
        }
        if (startNumber != m_starts)
            throw MediaPlaybackFailure("stopped");
        if (failingSources.contains(call.section(u':', 1)))
            throw MediaPlaybackFailure("unsupported source");
        emit playingChanged(true);
    }
};

class ZELKCORE_EXPORT InMemoryAudioPlayers : public AudioPlayers {
public:
    std::unique_ptr<AudioPlayer> createAudioPlayer() override {
        auto player = std::make_unique<InMemoryAudioPlayer>();
        created.append(player.get());
        return player;
    }

    // Every player made so far, while it lives.
    QList<QPointer<InMemoryAudioPlayer>> created;
};

} // namespace zelk
