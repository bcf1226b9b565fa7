#pragma once

#include "services/FileStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QString>

#include <functional>

namespace zelk::server {

// Makes MPEG-4 (AAC) copies of uploaded audio with ffmpeg, once per file: the copy is cached,
// a failure is remembered for the life of the process, requests that arrive while a file is
// converted (or waits its turn) share that one conversion, and at most maxRunning ffmpeg
// processes run at once.
class AudioConverter : public QObject {
    Q_OBJECT

public:
    // Called with the path of the converted copy, or an empty text when conversion failed.
    using Done = std::function<void(const QString& path)>;

    static constexpr int kDefaultMaxRunning = 2;

    // ffmpegPath empty: "ffmpeg" found on PATH.
    AudioConverter(const QString& ffmpegPath, QString cacheFolder,
                   int maxRunning = kDefaultMaxRunning, QObject* parent = nullptr);

    bool isAvailable() const { return !m_program.isEmpty(); }
    void convert(const StoredFile& source, Done done);

private:
    QString targetFor(const QString& fileId) const;
    void startQueued();
    void start(const StoredFile& source);
    void finish(const QString& fileId, const QString& path);

    QString m_program;
    QString m_cacheFolder;
    int m_maxRunning;
    int m_running = 0;
    QHash<QString, QList<Done>> m_waiting;
    QQueue<StoredFile> m_queued;
    QSet<QString> m_failed;
};

} // namespace zelk::server
