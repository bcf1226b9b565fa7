/*
 * Keeps draft texts on disk without making the caller wait. A write records the text in m_pending
 * under its file path and queues one job; the job, store, saves the newest text and then clears
 * the entry. A read looks in m_pending first and goes to the file only if nothing is waiting
 * there. m_mutex guards m_pending but is not held during file work, and the destructor flushes
 * because queued jobs use this object.
 */
#include "features/chat/DraftFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcDrafts, "zelk.drafts")

QString hashed(const QString& id) {
    return QString::fromLatin1(
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void writeFile(const QString& path, const QString& text) {
    if (text.trimmed().isEmpty()) {
        QFile::remove(path);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // leaves the previous draft whole.
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(text.toUtf8()) < 0 || !file.commit())
        qCWarning(lcDrafts) << "could not keep a draft:" << file.errorString();
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

DraftFiles::DraftFiles(QString folder, QThreadPool* writers)
    : m_folder(std::move(folder))
    , m_writers(writers ? *writers : m_ownWriters) {
    // One thread keeps two jobs from writing the same file at once.
    m_ownWriters.setMaxThreadCount(1);
}

DraftFiles::~DraftFiles() {
    flush();
}

QString DraftFiles::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/drafts");
}

QFuture<QString> DraftFiles::read(const QString& user, const QString& roomId) const {
    const QString path = pathOf(user, roomId);
    {
        QMutexLocker lock(&m_mutex);
        if (const auto pending = m_pending.constFind(path); pending != m_pending.cend())
            return QtFuture::makeReadyFuture(pending.value());
    }
    return QtConcurrent::run(readFile, path);
}

void DraftFiles::write(const QString& user, const QString& roomId, const QString& text) {
    const QString path = pathOf(user, roomId);
    bool queued = false;
    {
        QMutexLocker lock(&m_mutex);
        // A path still in m_pending already has a job that will compare texts again before it
        // ends, so a second one is not needed.
        queued = m_pending.contains(path);
        m_pending.insert(path, text);
    }
    // A write of this file still waiting takes the newer text: one write for a burst.
    if (!queued)
        m_writers.start([this, path] { store(path); });
}

void DraftFiles::flush() {
    m_writers.waitForDone();
}

// On a writer thread: the newest text of `path` goes to disk, and leaves the pending ones
// only then, so a read in between never sees the older file.
void DraftFiles::store(const QString& path) {
    QString text;
    {
        QMutexLocker lock(&m_mutex);
        text = m_pending.value(path);
    }
    writeFile(path, text);
    QMutexLocker lock(&m_mutex);
    // The text may have changed during the write: if "a" was saved and "ab" arrived meanwhile, the
    // entry stays and another job saves "ab".
    if (m_pending.value(path) == text)
        m_pending.remove(path);
    else
        m_writers.start([this, path] { store(path); });
}

QString DraftFiles::pathOf(const QString& user, const QString& roomId) const {
    return m_folder + u'/' + hashed(user) + u'/' + hashed(roomId) + QStringLiteral(".txt");
}

} // namespace zelk
