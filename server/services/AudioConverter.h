#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace zelk::server {

struct StoredFile;

// Makes MPEG-4 (AAC) copies of uploaded audio with ffmpeg, once per file: the copy is cached
// and requests that arrive while a conversion runs wait for that same conversion.
class AudioConverter : public QObject {
    Q_OBJECT

public:
    // Called with the path of the converted copy, or an empty text when conversion failed.
    using Done = std::function<void(const QString& path)>;

    // ffmpegPath empty: "ffmpeg" found on PATH.
    AudioConverter(const QString& ffmpegPath, QString cacheFolder, QObject* parent = nullptr);

    bool isAvailable() const { return !m_program.isEmpty(); }
    void convert(const StoredFile& source, Done done);

private:
    void finish(const QString& fileId, const QString& path);

    QString m_program;
    QString m_cacheFolder;
    QHash<QString, QList<Done>> m_waiting;
};

} // namespace zelk::server
