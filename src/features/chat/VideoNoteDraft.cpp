/*
 * Copies a finished clip to its draft name on a worker thread and then deletes the original, so
 * the calling coroutine is suspended rather than blocked during the copy.
 */
#include "features/chat/VideoNoteDraft.h"

#include "features/chat/RecordingRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <stdexcept>

namespace zelk::recording {

using namespace Qt::StringLiterals;

namespace {
// Runs on a worker thread (a clip of a few minutes is tens of megabytes); the reason of a
// failure, "" on success.
QString copyFile(const QString& from, const QString& to) {
    QFile source(from);
    return source.copy(to) ? QString() : source.errorString();
}
} // namespace

QCoro::Task<RecordedFile>
persistVideoNoteDraft(RecordedFile recorded, QString folder, qint64 nowMicros,
                      std::function<QString(const QString&)> guessMimeType) {
    QString path = recorded.path;
    if (const qsizetype scheme = path.indexOf(u"file://"); scheme >= 0)
        path.remove(scheme, 7);
    if (!QFileInfo::exists(path))
        co_return recorded;

    const QString mimeType = recorded.mimeType;
    const QString extension = extensionForVideoDraft(
        recorded.name, mimeType.isEmpty() ? std::nullopt : std::optional(mimeType));
    const QString name = u"video-note-%1%2"_s.arg(nowMicros).arg(extension);
    const QString copy = QDir(folder).filePath(name);
    // A clip already at the target needs no move; QFile::copy refuses an existing target, so
    // copying it onto itself would fail.
    if (copy != path) {
        auto copying = QtConcurrent::run(copyFile, path, copy);
        const QString failure = co_await std::move(copying);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        // Reached only after a successful copy; a failure throws first and leaves the recorder's
        // file where it was.
        QFile::remove(path);
    }
    co_return RecordedFile{copy, name, mimeType.isEmpty() ? guessMimeType(name) : mimeType};
}

} // namespace zelk::recording
