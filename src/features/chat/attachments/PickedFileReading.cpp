/*
 * Turns picked files into attachments ready for upload. Each file first gets a name and MIME type
 * by rules that depend on the dialog it came from, and that type decides whether it goes through
 * video preparation or is read whole. Files are handled one after another, so the result keeps the
 * picked order, and a file that cannot be read ends the whole batch.
 */
#include "features/chat/attachments/PickedFileReading.h"

#include "media/LocalFiles.h"
#include "media/MimeTypes.h"
#include "media/VideoUpload.h"

#include <QFileInfo>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

struct FileKind {
    QString name;
    QString mimeType;
    bool isVideo = false;
};

FileKind kindOf(const PickedFile& file, PickSource source) {
    if (source == PickSource::Files) {
        const QString name = file.name.isEmpty() ? QFileInfo(file.path).fileName() : file.name;
        const QString type = guessMimeType(name, QFileInfo(name).suffix());
        return {name, type, type.startsWith("video/"_L1)};
    }
    // The media dialog names a file by its path and may report its type itself.
    const QString name = file.path.isEmpty() ? file.name : file.path.section(u'/', -1);
    // The name is checked even when the dialog reports a type: a file reported as
    // application/octet-stream keeps that type but still counts as a video if its name suggests
    // one.
    const QString guessed = guessMimeType(name);
    const QString type = file.mimeType.isEmpty() ? guessed : file.mimeType;
    return {name, type, type.startsWith("video/"_L1) || guessed.startsWith("video/"_L1)};
}

} // namespace

QCoro::Task<QByteArray> readPickedFile(PickedFile file) {
    if (file.bytes)
        co_return *file.bytes;
    if (file.path.isEmpty())
        co_return QByteArray();
    auto reading = readLocalFile(file.path);
    co_return co_await std::move(reading);
}

QCoro::Task<QList<PendingAttachment>> readPickedFiles(QList<PickedFile> files, PickSource source) {
    QList<PendingAttachment> pending;
    for (const PickedFile& file : files) {
        const FileKind kind = kindOf(file, source);
        // Preparation works from a path, so a video that came as bytes only is taken as it is
        // further down.
        if (!file.path.isEmpty() && kind.isVideo) {
            auto preparing = optimizeVideoForUpload(kind.name, kind.mimeType, file.path);
            OptimizedVideoUpload video = co_await std::move(preparing);
            if (!video.bytes.isEmpty())
                pending.append({std::move(video.bytes), video.name, video.mimeType, video.path,
                                video.durationSec});
            continue;
        }
        auto reading = readPickedFile(file);
        QByteArray bytes = co_await std::move(reading);
        if (!bytes.isEmpty())
            pending.append({std::move(bytes), kind.name, kind.mimeType, file.path, 0});
    }
    co_return pending;
}

} // namespace zelk
