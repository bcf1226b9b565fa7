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

    // /media/{fileId}/{fileName}, relative and URL-encoded.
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
    // The newest upload stored under that file name.
    std::optional<StoredFile> findByName(const QString& fileName) const;

    // A client's file name reduced to its last path part, without control characters and
    // bidirectional controls.
    static QString cleanFileName(const QString& fileName);
    // A valid "type/subtype" in lower case, else application/octet-stream.
    static QString cleanMimeType(const QByteArray& contentType);

private:
    std::optional<StoredFile> findWhere(const QString& condition, const QString& value) const;

    Database& m_db;
    QString m_folder;
};

} // namespace zelk::server
