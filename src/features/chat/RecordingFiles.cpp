/*
 * Removes and loads recorded files, throwing only when loading fails.
 */
#include "features/chat/RecordingFiles.h"

#include <QFile>

#include <stdexcept>

namespace zelk::recording {

using namespace Qt::StringLiterals;

void deleteLocalDraft(const QString& path) {
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

QByteArray readRecordedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so without this check a read broken off midway
    // would pass for the whole file.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    return bytes;
}

} // namespace zelk::recording
