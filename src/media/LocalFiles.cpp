/*
 * Moves whole-file reads and writes to the Qt thread pool and gives coroutines their outcome. Each
 * public task runs a plain worker function, awaits its future and throws LocalFileFailure if the
 * worker returned an error text.
 */
#include "media/LocalFiles.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace zelk {

namespace {

// What a worker thread hands back: the bytes, or why there are none. Exceptions stay on the
// calling thread, where the task rethrows them.
struct ReadResult {
    QByteArray bytes;
    // Empty on success. This, not empty `bytes`, marks a failure, as an empty file is a valid
    // result.
    QString error;
};

ReadResult readWhole(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, QStringLiteral("Файл не найден: %1").arg(path)};
    if (!info.isFile())
        return {{}, QStringLiteral("Это не файл: %1").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Не удалось прочитать %1: %2").arg(path, file.errorString())};
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own and may return just a part, so the error state
    // has to be checked afterwards.
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("Не удалось прочитать %1: %2").arg(path, file.errorString())};
    return {std::move(bytes), {}};
}

QString writeWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and renames it in commit(). Leaving before that
    // discards the temporary file and keeps the old content.
    QSaveFile file(path);
    // The order matters: a short write stops the chain before commit(), so a truncated file never
    // replaces the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace

QCoro::Task<QByteArray> readLocalFile(QString path) {
    auto reading = QtConcurrent::run(readWhole, path);
    // The worker has its own copy of the path, and the code after the await is back on the
    // caller's side, where throwing is allowed.
    ReadResult result = co_await std::move(reading);
    if (!result.error.isEmpty())
        throw LocalFileFailure(result.error.toStdString());
    co_return std::move(result.bytes);
}

QCoro::Task<> writeLocalFile(QString path, QByteArray bytes) {
    auto writing = QtConcurrent::run(writeWhole, path, bytes);
    const QString error = co_await std::move(writing);
    if (!error.isEmpty())
        throw LocalFileFailure(error.toStdString());
}

} // namespace zelk
