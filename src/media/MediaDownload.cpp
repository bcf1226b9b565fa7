/*
 * Downloads an address into a uniquely stamped temporary file. The whole body is held in memory
 * first and then passed to writeLocalFile, so a failed write reaches the caller as
 * LocalFileFailure, next to the MediaDownloadFailure for a bad status.
 */
#include "media/MediaDownload.h"

#include "media/LocalFiles.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoro/QCoroNetworkReply>

#include <chrono>
#include <memory>

namespace zelk {

// url.path() leaves out query and fragment, and only the last segment counts: "/v1.2/clip" gives
// the fallback, "/a/clip.tar.gz" gives ".gz".
QString extensionOfLastSegment(const QUrl& url, const QString& fallback) {
    const QString segment = url.path().section(u'/', -1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    return dot < 0 ? fallback : segment.mid(dot);
}

// `network` must outlive the task, because the reply is its child and would be deleted with it.
QCoro::Task<QString> downloadToTemporaryFile(QNetworkAccessManager& network, QUrl url,
                                             QString prefix, QString extension,
                                             QString failurePrefix) {
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled transfer ends as a failure instead of leaving the view loading.
    request.setTransferTimeout(45000);
    // Deleted through deleteLater(), as a reply must not be destroyed while it is still delivering
    // its signals. The deleter also runs when the code below throws.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.get(request), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* const finished = reply.get();
    co_await finished;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP response the attribute is missing and reads as 0, so that case throws too,
    // with a message ending in "0".
    if (status < 200 || status > 299)
        throw MediaDownloadFailure((failurePrefix + QString::number(status)).toStdString());
    const QByteArray body = reply->readAll();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // tempPath() has no trailing separator, so `prefix` must bring its own leading "/".
    const QString path = QDir::tempPath() + prefix + QString::number(micros) + extension;
    auto writing = writeLocalFile(path, body);
    co_await std::move(writing);
    co_return path;
}

} // namespace zelk
