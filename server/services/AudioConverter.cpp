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

QString findProgram(const QString& configured) {
    if (configured.isEmpty())
        return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QFileInfo info(configured);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

AudioConverter::AudioConverter(const QString& ffmpegPath, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_program(findProgram(ffmpegPath))
    , m_cacheFolder(std::move(cacheFolder)) {
    QDir().mkpath(m_cacheFolder);
}

void AudioConverter::convert(const StoredFile& source, Done done) {
    const QString target =
        m_cacheFolder + QLatin1Char('/') + source.fileId + QStringLiteral(".m4a");
    if (QFileInfo::exists(target)) {
        done(target);
        return;
    }
    QList<Done>& waiting = m_waiting[source.fileId];
    waiting.append(std::move(done));
    if (waiting.size() > 1)
        return; // the running conversion answers everyone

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
    const QList<Done> waiting = m_waiting.take(fileId);
    for (const Done& done : waiting)
        done(path);
}

} // namespace zelk::server
