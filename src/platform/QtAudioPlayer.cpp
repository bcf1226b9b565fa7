/*
 * Wraps a media player so that starting a source becomes an awaitable call that either returns or
 * throws. playFile and playUrl both go through playSource, which clears m_startResult, starts the
 * player and waits for startSettled. The player's state, status and error signals feed
 * checkStarted and settleStart, which record the outcome and wake the waiting call. Position,
 * duration and playing changes are passed on as they come.
 */
#include "platform/QtAudioPlayer.h"

#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

namespace zelk {

using namespace Qt::StringLiterals;

QtAudioPlayer::QtAudioPlayer(QObject* parent)
    : AudioPlayer(parent) {
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::positionChanged, this, &AudioPlayer::positionChanged);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &AudioPlayer::durationChanged);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                emit playingChanged(state == QMediaPlayer::PlayingState);
                checkStarted();
            });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    emit completed();
                else if (status == QMediaPlayer::InvalidMedia)
                    settleStart(u"invalid media"_s);
                else
                    checkStarted();
            });
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                settleStart(text.isEmpty() ? u"playback error"_s : text);
            });
}

QtAudioPlayer::~QtAudioPlayer() {
    m_player.stop();
}

// Playing is reported at once by play(); the source counts as started only once the backend
// has loaded it.
void QtAudioPlayer::checkStarted() {
    const QMediaPlayer::MediaStatus status = m_player.mediaStatus();
    // State and status change separately, so both signals lead here. PlayingState with media still
    // loading settles nothing; the later change to LoadedMedia or BufferedMedia does.
    if (m_player.playbackState() == QMediaPlayer::PlayingState &&
        (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::LoadedMedia))
        settleStart({});
}

void QtAudioPlayer::settleStart(const QString& error) {
    // The first outcome stands until playSource resets it, so an error followed by a stop still
    // reports the error.
    if (m_startResult)
        return;
    // Stored before the signal, because the resumed playSource reads it.
    m_startResult = error;
    emit startSettled();
}

QCoro::Task<> QtAudioPlayer::playFile(QString path, std::optional<QString>) {
    // GStreamer finds the format from the content, so the type hint is not needed here.
    auto playing = playSource(QUrl::fromLocalFile(path));
    co_await std::move(playing);
}

QCoro::Task<> QtAudioPlayer::playUrl(QUrl url, std::optional<QString>) {
    auto playing = playSource(url);
    co_await std::move(playing);
}

QCoro::Task<> QtAudioPlayer::playSource(QUrl source) {
    // The player may be deleted during the wait; no member may be touched after it until this
    // pointer is checked.
    QPointer self = this;
    m_startResult.reset();
    m_player.setSource(source);
    m_player.play();
    checkStarted();
    // The start may already have settled inside the calls above. Waiting then would miss a signal
    // that has already been sent.
    if (!m_startResult) {
        auto settled = qCoro(this, &QtAudioPlayer::startSettled, m_startTimeout);
        co_await std::move(settled);
        if (!self)
            co_return;
    }
    // No value means the wait timed out, an empty string means playback began, and other text such
    // as "stopped" is the reason for the failure.
    if (!m_startResult)
        throw MediaPlaybackFailure("the source did not start in time");
    if (!m_startResult->isEmpty())
        throw MediaPlaybackFailure(m_startResult->toStdString());
}

void QtAudioPlayer::pause() {
    m_player.pause();
}

void QtAudioPlayer::resume() {
    m_player.play();
}

void QtAudioPlayer::stop() {
    m_player.stop();
    // A play call still waiting ends now instead of at its time limit.
    settleStart(u"stopped"_s);
}

void QtAudioPlayer::seek(qint64 positionMs) {
    m_player.setPosition(positionMs);
}

} // namespace zelk
