/*
 * Turns a picked video into an upload record: the path text is normalised, the file is read
 * through readLocalFile, and the type is guessed when the caller gave none.
 */
#include "media/VideoUpload.h"

#include "media/LocalFiles.h"

#include <QUrl>

namespace zelk {

using namespace Qt::StringLiterals;

namespace videoupload {

QString guessVideoMime(const QString& fileName) {
    const QString lower = fileName.toLower();
    if (lower.endsWith(".mov"_L1))
        return u"video/quicktime"_s;
    if (lower.endsWith(".webm"_L1))
        return u"video/webm"_s;
    return u"video/mp4"_s;
}

QString localFilePath(const QString& text) {
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed);
    if (url.isValid() && url.scheme() == "file"_L1)
        return url.toLocalFile();
    return trimmed;
}

} // namespace videoupload

QCoro::Task<OptimizedVideoUpload> optimizeVideoForUpload(QString fileName, QString mimeType,
                                                         QString path, int durationSec) {
    const QString localPath = videoupload::localFilePath(path);
    auto reading = readLocalFile(localPath);
    // A read failure passes straight to the caller, so no half-filled record is ever returned.
    QByteArray bytes = co_await std::move(reading);
    // The type is guessed from `fileName`, not from the path, so a temporary path without an
    // extension does not matter.
    co_return OptimizedVideoUpload{
        .bytes = std::move(bytes),
        .name = fileName,
        .mimeType = mimeType.isEmpty() ? videoupload::guessVideoMime(fileName) : mimeType,
        .path = localPath,
        .durationSec = durationSec,
    };
}

} // namespace zelk
