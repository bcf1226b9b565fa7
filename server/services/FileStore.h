#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zelk::server {

class Database;

struct StoredFile {
    QString fileId;
    QString fileName;
    QString mimeType;
    qint64 sizeBytes = 0;
    QString path; // on this machine; never derived from anything a client sent

    // The last segment of the media address: "{fileId}-{fileName}", unique and unguessable,
    // still ending in the file's own extension.
    QString mediaName() const;
    // /media/{fileId}/{mediaName}, relative and URL-encoded.
    QString url() const;
    QJsonObject toJson() const;
};

// Uploaded files: the bytes in a folder, named by random id, and their record in the database.
class FileStore {
public:
    FileStore(Database& db, QString folder);

    StoredFile save(const QString& ownerId, const QString& fileName, const QString& mimeType,
                    const QByteArray& data);
    std::optional<StoredFile> find(const QString& fileId) const;
    // The file whose media name this is. A bare file name finds only the newest of the files
    // stored before media names carried the file id (stored messages keep their addresses).
    std::optional<StoredFile> findByMediaName(const QString& mediaName) const;

    // A client's file name reduced to its last path part, without control characters and
    // bidirectional controls.
    static QString cleanFileName(const QString& fileName);
    // A valid "type/subtype" in lower case, else application/octet-stream.
    static QString cleanMimeType(const QByteArray& contentType);

private:
    void keepBareNamesOfEarlierFiles();
    std::optional<StoredFile> findWhere(const QString& condition, const QString& value) const;

    Database& m_db;
    QString m_folder;
};

} // namespace zelk::server
