/*
 * Stores uploads as files on disk with a matching row in the files table, and finds them again by
 * id or by the name in their media address. save writes the file first and the row second, so a
 * row is not added before its bytes are in place. Lookups go through findWhere, which rebuilds the
 * disk path from the folder and the id. The two clean functions are separate steps that save does
 * not call; it records the name and type as passed.
 */
#include "services/FileStore.h"

#include "Clock.h"
#include "RandomBytes.h"
#include "storage/Database.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <stdexcept>

namespace zelk::server {

namespace {

// Gives 32 hex digits. findByMediaName builds its pattern from this value, so changing it would
// stop the names of files already stored from matching.
constexpr int kFileIdBytes = 16;
constexpr int kMaxFileNameLength = 200;

} // namespace

QString StoredFile::mediaName() const {
    return fileId + QLatin1Char('-') + fileName;
}

// Percent-encoding keeps the name a single path segment: a space becomes %20 and a slash %2F.
QString StoredFile::url() const {
    return QStringLiteral("/media/") + fileId + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(mediaName()));
}

// The path on disk is left out, as it means nothing to a client.
QJsonObject StoredFile::toJson() const {
    return {{QStringLiteral("fileId"), fileId},
            {QStringLiteral("fileName"), fileName},
            {QStringLiteral("mimeType"), mimeType},
            {QStringLiteral("sizeBytes"), sizeBytes},
            {QStringLiteral("url"), url()}};
}

FileStore::FileStore(Database& db, QString folder)
    : m_db(db)
    , m_folder(std::move(folder)) {
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error("cannot create the files folder");
    keepBareNamesOfEarlierFiles();
}

// Once per data folder: the files stored until now are marked as found by their bare name too,
// in the same transaction that adds the mark, so no file stored later ever gets it.
void FileStore::keepBareNamesOfEarlierFiles() {
    const bool marked =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('files') "
                                   "WHERE name = 'found_by_bare_name'"))
            .toInt() > 0;
    if (marked)
        return;
    // If the column were committed without the update, the next start would see it and return
    // early, leaving the older files unmarked for good.
    m_db.transaction([&] {
        m_db.exec(QStringLiteral(
            "ALTER TABLE files ADD COLUMN found_by_bare_name INTEGER NOT NULL DEFAULT 0"));
        m_db.exec(QStringLiteral("UPDATE files SET found_by_bare_name = 1"));
    });
}

StoredFile FileStore::save(const QString& ownerId, const QString& fileName, const QString& mimeType,
                           const QByteArray& data) {
    // The file on disk is named by the id alone, so two uploads with the same file name do not
    // collide.
    const QString fileId = randomHex(kFileIdBytes);
    StoredFile file{fileId, fileName, mimeType, data.size(), m_folder + QLatin1Char('/') + fileId};
    // QSaveFile writes to a temporary file and moves it into place on commit, so a failed or short
    // write leaves nothing under the final path.
    QSaveFile out(file.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw std::runtime_error("cannot write an uploaded file");
    try {
        m_db.transaction([&] {
            m_db.exec(QStringLiteral("INSERT INTO files (file_id, owner_id, file_name, mime_type, "
                                     "size_bytes, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                      {fileId, ownerId, fileName, mimeType, file.sizeBytes, nowIso()});
        });
    } catch (...) {
        // Without its row the file could not be found again, so it is removed before the error
        // goes on.
        QFile::remove(file.path);
        throw;
    }
    return file;
}

std::optional<StoredFile> FileStore::find(const QString& fileId) const {
    return findWhere(QStringLiteral("file_id = ?"), fileId);
}

std::optional<StoredFile> FileStore::findByMediaName(const QString& mediaName) const {
    static const QRegularExpression withFileId(
        QStringLiteral("^([0-9a-f]{%1})-").arg(kFileIdBytes * 2));
    if (const QRegularExpressionMatch match = withFileId.match(mediaName); match.hasMatch()) {
        const std::optional<StoredFile> file = find(match.captured(1));
        // The id alone is not enough: the whole name must match. Otherwise the search goes on
        // below, since an older bare name may itself begin with 32 hex digits and a dash.
        if (file && file->mediaName() == mediaName)
            return file;
    }
    return findWhere(QStringLiteral("file_name = ? AND found_by_bare_name = 1"), mediaName);
}

// The condition becomes part of the SQL text, so it must be a fixed text with one placeholder; the
// value is bound. Of several matches the newest wins, and rowid decides between equal creation
// times.
std::optional<StoredFile> FileStore::findWhere(const QString& condition,
                                               const QString& value) const {
    SqlRows query = m_db.exec(QStringLiteral("SELECT file_id, file_name, mime_type, size_bytes "
                                             "FROM files WHERE %1 "
                                             "ORDER BY created_at DESC, rowid DESC LIMIT 1")
                                  .arg(condition),
                              {value});
    if (!query.next())
        return std::nullopt;
    const QString fileId = query.value(0).toString();
    return StoredFile{fileId, query.value(1).toString(), query.value(2).toString(),
                      query.value(3).toLongLong(), m_folder + QLatin1Char('/') + fileId};
}

QString FileStore::cleanFileName(const QString& fileName) {
    // Both kinds of slash separate, so "C:\music\a.mp3" gives "a.mp3". A name ending in a slash
    // gives an empty part and ends up as "file".
    QString name = fileName.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    // C0 and C1 controls, and the bidirectional controls that would let "gpj.exe" show as
    // "exe.jpg".
    static const QRegularExpression unsafe(
        QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f"
                       "\\x{061c}\\x{200e}\\x{200f}"
                       "\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]"));
    name.remove(unsafe);
    // Trimmed after the removal, because taking out controls can expose spaces at the ends.
    name = name.trimmed().left(kMaxFileNameLength);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("file");
    return name;
}

QString FileStore::cleanMimeType(const QByteArray& contentType) {
    static const QRegularExpression rule(
        QStringLiteral("^[a-z0-9][a-z0-9!#$&^_.+-]*/[a-z0-9][a-z0-9!#$&^_.+-]*$"));
    // Parameters are cut off and case is lowered before the check: "Audio/MPEG; x=1" becomes
    // "audio/mpeg". Empty input still yields one empty part, fails the rule and gets the fallback.
    const QString type = QString::fromLatin1(contentType.split(';').first()).trimmed().toLower();
    return rule.match(type).hasMatch() ? type : QStringLiteral("application/octet-stream");
}

} // namespace zelk::server
