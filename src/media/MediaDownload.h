#pragma once

#include "zelkcore.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <stdexcept>

class QNetworkAccessManager;

namespace zelk {

// A media file could not be fetched; `what()` is "<failure prefix><status>".
class ZELKCORE_EXPORT MediaDownloadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fetches `url` with a plain GET into a new file of the temporary folder named `prefix`, the
// current time in microseconds and `extension` ("/pelto-audio-1700000000000000.m4a"), and
// returns its path. A status outside 200..299 throws MediaDownloadFailure with
// `failurePrefix` followed by the status; the body is written off the window's thread.
ZELKCORE_EXPORT QCoro::Task<QString> downloadToTemporaryFile(QNetworkAccessManager& network,
                                                             QUrl url, QString prefix,
                                                             QString extension,
                                                             QString failurePrefix);

// The extension of the last segment of an address's path ("." included), or `fallback`.
ZELKCORE_EXPORT QString extensionOfLastSegment(const QUrl& url, const QString& fallback);

} // namespace zelk
