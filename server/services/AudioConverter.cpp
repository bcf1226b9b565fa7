/*
 * Turns a stored audio file into an .m4a in the cache folder by running ffmpeg as a child process,
 * without blocking the caller. A request goes from convert through the queue to startQueued and
 * start; the process signals then lead to finish, which answers the waiting callbacks and fills
 * the freed slot. Each started process must reach finish once, or its slot and its callbacks would
 * stay taken.
 */
#include "services/AudioConverter.h"

#include "ServerLog.h"
#include "services/FileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace zelk::server {

namespace {

constexpr int kConversionTimeLimitMs = 120000;

// A configured path that is not an executable file gives an empty result with no fallback to PATH,
// and isAvailable then reports false.
QString findProgram(const QString& configured) {
    if (configured.isEmpty())
        return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QFileInfo info(configured);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

// A limit of 0 or less becomes 1, since with 0 the loop in startQueued would never start anything.
AudioConverter::AudioConverter(const QString& ffmpegPath, QString cacheFolder, int maxRunning,
                               QObject* parent)
    : QObject(parent)
    , m_program(findProgram(ffmpegPath))
    , m_cacheFolder(std::move(cacheFolder))
    , m_maxRunning(std::max(1, maxRunning)) {
    QDir().mkpath(m_cacheFolder);
}

void AudioConverter::convert(const StoredFile& source, Done done) {
    const QString target = targetFor(source.fileId);
    // Here, as for a remembered failure, done runs before convert returns, so callers must be
    // ready for an answer inside the call.
    if (QFileInfo::exists(target)) {
        done(target);
        return;
    }
    if (m_failed.contains(source.fileId)) {
        done(QString());
        return;
    }
    QList<Done>& waiting = m_waiting[source.fileId];
    waiting.append(std::move(done));
    if (waiting.size() > 1)
        return; // the conversion already running or queued answers everyone
    m_queued.enqueue(source);
    startQueued();
}

QString AudioConverter::targetFor(const QString& fileId) const {
    return m_cacheFolder + QLatin1Char('/') + fileId + QStringLiteral(".m4a");
}

void AudioConverter::startQueued() {
    while (m_running < m_maxRunning && !m_queued.isEmpty())
        start(m_queued.dequeue());
}

void AudioConverter::start(const StoredFile& source) {
    ++m_running;
    const QString target = targetFor(source.fileId);
    // ffmpeg writes under the .part name and only the rename on success creates the name convert
    // looks for, so a half-written file is not taken for a cached copy. That ending says nothing
    // about the format, hence the explicit -f mp4 below.
    const QString partial = target + QStringLiteral(".part");
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments(
        {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), source.path,
         QStringLiteral("-vn"), QStringLiteral("-c:a"), QStringLiteral("aac"),
         QStringLiteral("-b:a"), QStringLiteral("128k"), QStringLiteral("-movflags"),
         QStringLiteral("+faststart"), QStringLiteral("-f"), QStringLiteral("mp4"), partial});
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The limit counts from the start of the process, not from queueing. A killed process does not
    // end with NormalExit, so finished treats it as a failure.
    QTimer::singleShot(kConversionTimeLimitMs, process, &QProcess::kill);

    const QString fileId = source.fileId;
    connect(process, &QProcess::finished, this,
            [this, process, fileId, partial, target](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                const bool converted = status == QProcess::NormalExit && exitCode == 0 &&
                                       QFile::rename(partial, target);
                if (!converted) {
                    qCWarning(lcServer).noquote()
                        << "audio conversion failed for" << fileId << exitCode;
                    QFile::remove(partial);
                }
                finish(fileId, converted ? target : QString());
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, fileId](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return; // the other errors end in finished()
                process->deleteLater();
                qCWarning(lcServer) << "ffmpeg did not start";
                finish(fileId, QString());
            });
    process->start();
}

void AudioConverter::finish(const QString& fileId, const QString& path) {
    --m_running;
    if (path.isEmpty())
        m_failed.insert(fileId);
    // The entry is taken out before the callbacks run, so one that calls convert again for this
    // file meets the cached copy or the remembered failure, not the old list.
    const QList<Done> waiting = m_waiting.take(fileId);
    for (const Done& done : waiting)
        done(path);
    startQueued();
}

} // namespace zelk::server
