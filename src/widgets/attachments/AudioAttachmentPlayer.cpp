/*
 * Plays one audio attachment and turns the player's signals into properties for its view.
 * togglePlayback() cancels, pauses or starts a numbered request; playRequest() first stops another
 * active view, then resumes or calls play(), which streams a web address and falls back to a
 * downloaded file. activeView is shared by all instances and drives that handover. The coroutines
 * can outlive the object, so after a co_await they test a QPointer to it before touching members.
 * Changes of position, duration and flags run inside update(), which then emits stateChanged.
 */
#include "widgets/attachments/AudioAttachmentPlayer.h"

#include "core/AppContext.h"
#include "core/StartDetached.h"
#include "media/MediaDownload.h"
#include "platform/AudioPlayer.h"
#include "widgets/attachments/AttachmentTexts.h"
#include "widgets/attachments/AudioFormatRules.h"
#include "widgets/attachments/MediaHref.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace zelk {

Q_LOGGING_CATEGORY(lcAudioAttachment, "zelk.media.audio")

using namespace Qt::StringLiterals;

namespace {

// A QPointer, so it becomes null by itself when the view it points to is destroyed.
QPointer<AudioAttachmentPlayer> activeView;

bool isWeb(const QString& source) {
    return source.startsWith("http://"_L1) || source.startsWith("https://"_L1);
}

} // namespace

AudioAttachmentPlayer::AudioAttachmentPlayer(QObject* parent)
    : QObject(parent)
    , m_origin(mediahref::webOrigin(AppContext::current().serverUrl())) {
    AudioPlayers* players = AppContext::current().audioPlayers();
    if (!players)
        return; // without a player every request fails and says so
    m_player = players->createAudioPlayer();
    connect(m_player.get(), &AudioPlayer::positionChanged, this,
            [this](qint64 position) { update([&] { m_position = position; }); });
    connect(m_player.get(), &AudioPlayer::durationChanged, this,
            [this](qint64 duration) { update([&] { m_reportedDuration = duration; }); });
    connect(m_player.get(), &AudioPlayer::playingChanged, this, [this](bool playing) {
        update([&] {
            // Either this signal or finishPreparing() ends the preparing state, whichever comes
            // first.
            m_playing = playing;
            if (playing)
                m_preparing = false;
        });
    });
    connect(m_player.get(), &AudioPlayer::completed, this, [this] {
        update([&] {
            m_playing = false;
            m_preparing = false;
            m_position = 0;
            // Forgetting the source makes the next press start from the beginning instead of
            // resuming.
            m_currentSource.clear();
        });
        leaveActive();
    });
}

AudioAttachmentPlayer::~AudioAttachmentPlayer() {
    leaveActive();
    if (!m_downloadedFile.isEmpty())
        // Removed without waiting; a failure leaves only a temporary file behind.
        static_cast<void>(QtConcurrent::run([path = m_downloadedFile] { QFile::remove(path); }));
}

AudioAttachmentPlayer* AudioAttachmentPlayer::activePlayer() {
    return activeView;
}

void AudioAttachmentPlayer::setAttachment(const MessageAttachment& attachment) {
    if (m_attachment == attachment)
        return;
    m_attachment = attachment;
    emit attachmentChanged();
    // The duration, description and time text are derived from the attachment, so their bindings
    // must be refreshed too.
    emit stateChanged();
}

void AudioAttachmentPlayer::update(const std::function<void()>& change) {
    change();
    emit stateChanged();
}

void AudioAttachmentPlayer::leaveActive() {
    if (activeView == this)
        activeView = nullptr;
}

qint64 AudioAttachmentPlayer::effectiveDuration() const {
    // The length reported by the player wins; until there is one, whole seconds from the
    // attachment are used, so 7 gives 7000.
    if (m_reportedDuration != 0)
        return m_reportedDuration;
    if (m_attachment.durationSec >= 1)
        return qint64(m_attachment.durationSec) * 1000;
    return 0;
}

double AudioAttachmentPlayer::progress() const {
    const qint64 duration = effectiveDuration();
    if (duration < 1)
        return 0;
    // The clamp matters because the position may run past a duration that came only from the
    // attachment.
    return std::clamp(double(m_position) / double(duration), 0.0, 1.0);
}

bool AudioAttachmentPlayer::seekable() const {
    return effectiveDuration() >= 1 && !m_failed && !m_preparing;
}

QString AudioAttachmentPlayer::description() const {
    const qint64 seconds = effectiveDuration() / 1000;
    const QString text = attachmenttext::joinParts({
        m_preparing && !m_playing ? u"Загружаем..."_s : QString(),
        m_failed ? u"Не удалось воспроизвести"_s : QString(),
        attachmenttext::sizeText(m_attachment.sizeBytes),
        seconds > 0 ? attachmenttext::formatDuration(seconds) : QString(),
    });
    // With no status, size or length of at least a second to show, the generic label keeps the
    // view from being blank.
    return text.isEmpty() ? u"Голосовое сообщение"_s : text;
}

QString AudioAttachmentPlayer::timeText() const {
    const qint64 duration = effectiveDuration();
    // Shows the total length, or the position while the length is under a second or unknown: 65000
    // ms gives "1:05", while no length at position 3200 gives "0:03".
    return attachmenttext::formatDuration(duration < 1000 ? m_position / 1000 : duration / 1000);
}

QString AudioAttachmentPlayer::mediaHref() const {
    const QString href = mediahref::resolveMediaHref(m_attachment.resolvedHref(), m_origin);
    // The condition groups as "web or local allowed", so a web address passes regardless of the
    // flag.
    return isWeb(href) || m_localAllowed ? href : QString();
}

void AudioAttachmentPlayer::togglePlayback() {
    if (mediaHref().isEmpty())
        return;
    if (m_preparing && !m_playing) {
        cancelPreparingPlayback();
        return;
    }
    if (m_playing) {
        // The player needs no null check here, since m_playing becomes true only through the
        // player's own signal.
        m_player->pause();
        return;
    }
    // Taking a new number retires earlier requests: a coroutine still waiting finds its number out
    // of date at its next check.
    const int request = ++m_requestCounter;
    update([&] {
        m_failed = false;
        m_preparing = true;
    });
    startDetached(playRequest(request), u"playing an audio attachment"_s);
}

QCoro::Task<> AudioAttachmentPlayer::playRequest(int request) {
    QPointer self = this;
    bool failed = false;
    QString why;
    try {
        if (!m_player)
            throw MediaPlaybackFailure("no audio player on this platform");
        stopOtherActivePlayer();
        // Stopping the other view emits signals whose handlers run at once and may start or cancel
        // a request here, so the number is checked again.
        if (!isCurrentPlayRequest(request))
            co_return;
        const QString href = mediaHref();
        const QString source =
            audioformat::compatibleAudioHref(href, m_attachment.mimeType, m_origin).value_or(href);
        // Resumes only the same source halted strictly between start and end, such as 5000 of
        // 12000 ms. With an unknown length the test fails and the source is started afresh.
        if (source == m_currentSource && m_position > 0 && m_position < effectiveDuration()) {
            m_player->resume();
            finishPreparing(request);
            co_return;
        }
        auto playing = play(source, request);
        co_await std::move(playing);
    } catch (const std::exception& failure) {
        failed = true;
        why = QString::fromUtf8(failure.what());
    } catch (...) {
        failed = true;
    }
    // The order matters: self is tested before isCurrentPlayRequest() reads a member. A failure of
    // an overtaken request is dropped, so it cannot mark the newer one as failed.
    if (!failed || !self || !isCurrentPlayRequest(request))
        co_return;
    update([&] {
        m_playing = false;
        m_preparing = false;
        m_failed = true;
    });
    qCDebug(lcAudioAttachment) << "Audio playback failed:" << why;
}

QCoro::Task<> AudioAttachmentPlayer::play(QString source, int request) {
    QPointer self = this;
    const std::optional<QString> mime =
        audioformat::playbackMimeType(source, m_attachment.mimeType);
    m_player->stop();
    if (!isCurrentPlayRequest(request))
        co_return;
    // Set before any waiting, so a view started while this one is still loading can find and stop
    // it.
    activeView = this;
    m_currentSource = source;
    if (!isWeb(source)) {
        auto playing = m_player->playFile(mediahref::localPathOf(source), mime);
        co_await std::move(playing);
        if (self)
            finishPreparing(request);
        co_return;
    }
    // C++ forbids co_await inside a catch block, so the failure is only recorded there and the
    // download happens after it.
    bool streamed = true;
    try {
        auto playing = m_player->playUrl(QUrl(source), mime);
        co_await std::move(playing);
    } catch (...) {
        streamed = false;
    }
    if (!self)
        co_return;
    if (streamed) {
        finishPreparing(request);
        co_return;
    }
    auto downloading = downloadRemoteAudio(source);
    const QString path = co_await std::move(downloading);
    if (!self || !isCurrentPlayRequest(request))
        co_return;
    // A file still in a format that needs converting is not given to the player; the exception
    // ends in playRequest(), which marks the view as failed.
    if (audioformat::needsCompatibleCopy(path, m_attachment.mimeType))
        throw MediaPlaybackFailure("this audio format plays only from the converted copy");
    auto playing = m_player->playFile(path, mime);
    co_await std::move(playing);
    if (self)
        finishPreparing(request);
}

void AudioAttachmentPlayer::finishPreparing(int request) {
    // The preparing flag may already belong to a newer request, which an overtaken one must not
    // disturb.
    if (isCurrentPlayRequest(request))
        update([&] { m_preparing = false; });
}

QCoro::Task<QString> AudioAttachmentPlayer::downloadRemoteAudio(QString address) {
    if (!m_downloadedFile.isEmpty() && QFileInfo::exists(m_downloadedFile))
        co_return m_downloadedFile;
    const QUrl url(address);
    // A converted copy keeps the original name in its address, so it may end in .ogg although it
    // holds MPEG-4. Saving it as .m4a lets needsCompatibleCopy() accept the file afterwards.
    const QString extension = url.path().toLower().contains("/compatible-audio/"_L1)
                                  ? u".m4a"_s
                                  : extensionOfLastSegment(url, u".m4a"_s);
    QPointer self = this;
    auto downloading = downloadToTemporaryFile(m_network, url, u"/pelto-audio-"_s, extension,
                                               u"Audio download failed with status "_s);
    const QString path = co_await std::move(downloading);
    if (!self) {
        // The view's destructor has already run and cannot remove this file, so it is deleted
        // here. play() tests its own pointer before using the returned path.
        QFile::remove(path);
        co_return path;
    }
    m_downloadedFile = path;
    co_return path;
}

void AudioAttachmentPlayer::stopOtherActivePlayer() {
    if (activeView && activeView != this)
        activeView->stopFromExternalPlayer();
}

void AudioAttachmentPlayer::stopFromExternalPlayer() {
    if (m_player)
        m_player->stop();
    update([&] {
        m_playing = false;
        m_preparing = false;
        m_position = 0;
        m_currentSource.clear();
    });
    leaveActive();
}

void AudioAttachmentPlayer::cancelPreparingPlayback() {
    // Raised before stop(), so whatever runs during that call already sees the request as
    // outdated.
    ++m_requestCounter;
    if (m_player)
        m_player->stop();
    update([&] {
        m_playing = false;
        m_preparing = false;
        m_currentSource.clear();
    });
    leaveActive();
}

void AudioAttachmentPlayer::seekFromWaveOffset(qint64 durationMs, double x, double width) {
    if (durationMs < 1 || width <= 0)
        return;
    // A touch at 50 on a width of 200 gives 0.25, which is 3000 of 12000 ms; touches beyond either
    // edge seek to the start or end.
    const double fraction = std::clamp(x / width, 0.0, 1.0);
    seekTo(std::llround(double(durationMs) * fraction));
}

void AudioAttachmentPlayer::seekTo(qint64 positionMs) {
    if (!m_player)
        return;
    // The new position shows at once, without waiting for the player to report it.
    update([&] { m_position = positionMs; });
    m_player->seek(positionMs);
}

} // namespace zelk
