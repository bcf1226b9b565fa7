#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

namespace zelk {

// A video ready to upload.
struct ZELKCORE_EXPORT OptimizedVideoUpload {
    // The file's whole content, unchanged.
    QByteArray bytes;
    // The name the caller gave.
    QString name;
    // The caller's type, or one guessed from the name.
    QString mimeType;
    // The file-system path that was read.
    QString path;
    // Whole seconds as the caller gave them; 0 for none.
    int durationSec = 0;
};

// The one place every video passes through before it is uploaded (attachments, video notes,
// wall posts, shared videos). It reduces nothing yet: the bytes go out as they were recorded
// or picked, so the service's size limit applies to the file itself. The file is read off the
// UI thread; throws LocalFileFailure when it cannot be read.
ZELKCORE_EXPORT QCoro::Task<OptimizedVideoUpload>
optimizeVideoForUpload(QString fileName, QString mimeType, QString path, int durationSec = 0);

namespace videoupload {

// "video/quicktime" for .mov, "video/webm" for .webm, else "video/mp4" (any case).
ZELKCORE_EXPORT QString guessVideoMime(const QString& fileName);

// A path given as text: trimmed, and a "file" address turned into its local path.
ZELKCORE_EXPORT QString localFilePath(const QString& text);

} // namespace videoupload

} // namespace zelk
