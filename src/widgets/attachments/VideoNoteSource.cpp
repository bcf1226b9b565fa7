/*
 * Turns an address into a local file to play, on request. Setting the address only stores it;
 * prepare then either maps a local address at once or starts a download, and both report through
 * stateChanged. The loading flag also guards against a second download while one runs.
 */
#include "widgets/attachments/VideoNoteSource.h"

#include "core/StartDetached.h"
#include "media/MediaDownload.h"
#include "widgets/attachments/MediaHref.h"

#include <QLoggingCategory>
#include <QPointer>

namespace zelk {

Q_LOGGING_CATEGORY(lcVideoNote, "zelk.media.video")

using namespace Qt::StringLiterals;

VideoNoteSource::VideoNoteSource(QObject* parent)
    : QObject(parent) {}

void VideoNoteSource::setAddress(const QString& address) {
    if (m_address == address)
        return;
    m_address = address;
    emit addressChanged();
}

// Prefers the address's last path segment, then the attachment's name, then ".mp4". A segment
// "clip.webm" gives ".webm"; a segment without a dot and the name "note.mov" give ".mov".
QString VideoNoteSource::extensionFor(const QUrl& address, const QString& fileName) {
    const QString segment = address.path().section(u'/', -1);
    const QString name = segment.contains(u'.') ? segment : fileName;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? u".mp4"_s : name.mid(dot);
}

void VideoNoteSource::prepare() {
    if (m_loading || m_address.isEmpty())
        return;
    m_failed = false;
    if (!m_address.startsWith("http://"_L1) && !m_address.startsWith("https://"_L1)) {
        m_localFile = QUrl::fromLocalFile(mediahref::localPathOf(m_address));
        emit stateChanged();
        return;
    }
    // Set before the coroutine starts, because download clears it at its end.
    m_loading = true;
    emit stateChanged();
    startDetached(download(m_address), u"downloading a video note"_s);
}

QCoro::Task<> VideoNoteSource::download(QString address) {
    QPointer self = this;
    QString path;
    try {
        const QUrl url(address);
        auto downloading =
            downloadToTemporaryFile(m_network, url, u"/pelto-video-"_s,
                                    extensionFor(url, m_fileName), u"Video download failed: "_s);
        path = co_await std::move(downloading);
    } catch (const std::exception& failure) {
        qCDebug(lcVideoNote) << "Video playback failed:" << failure.what();
    }
    // The object may have been destroyed during the download, so members are touched only after
    // this check.
    if (!self)
        co_return;
    m_loading = false;
    // An empty path is the sign of failure, since a thrown error leaves it unset; the previous
    // local file is then kept.
    m_failed = path.isEmpty();
    if (!path.isEmpty())
        m_localFile = QUrl::fromLocalFile(path);
    emit stateChanged();
}

} // namespace zelk
