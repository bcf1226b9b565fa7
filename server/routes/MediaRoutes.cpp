/*
 * Accepts uploaded files and serves them back, whole or by byte range. An upload is unpacked from
 * its multipart body, cleaned of odd names and types, and handed to the file store. Both download
 * routes end in serveFile: one with the stored file itself, the other with an audio/mp4 version
 * that the converter supplies through a callback, so that route replies later. Uploading needs a
 * signed-in caller, while the media addresses are public.
 */
#include "routes/MediaRoutes.h"

#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "http/ByteRange.h"
#include "http/MultipartParser.h"
#include "http/PendingReply.h"
#include "services/AudioConverter.h"
#include "services/FileStore.h"

#include <QFile>
#include <QUrl>

namespace zelk::server {

namespace {

// Room for the multipart framing around the file itself.
constexpr qint64 kMultipartOverhead = 64 * 1024;

// Used both when the store has no such entry and when its file cannot be opened, so clients see
// one 404 for either.
ApiError fileNotFound() {
    return ApiError::notFound(QStringLiteral("file_not_found"));
}

// The file's bytes, or the part a Range header asks for.
HttpReply serveFile(const QString& path, const QByteArray& mimeType, const QString& fileName,
                    const QByteArray& rangeHeader) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileNotFound();
    const qint64 size = file.size();
    HttpReply reply;
    reply.contentType = mimeType;
    // These files come from users and are shown inline, so the browser is told not to guess
    // another type and to sandbox a document, which keeps an uploaded HTML page from running
    // scripts. The name is percent-encoded as filename* demands: "a b.txt" becomes a%20b.txt.
    reply.headers = {
        {"Accept-Ranges", "bytes"},
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "sandbox"},
        {"Content-Disposition", "inline; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName)}};

    const ByteRange range = ByteRange::fromHeader(rangeHeader, size);
    switch (range.kind) {
    case ByteRange::Kind::Whole:
        reply.body = file.readAll();
        break;
    // For a 1000-byte file and "bytes=200-499", first is 200 and last is 499, both inclusive, so
    // 300 bytes are sent with "bytes 200-499/1000".
    case ByteRange::Kind::Partial:
        file.seek(range.first);
        reply.body = file.read(range.length());
        reply.status = 206;
        reply.headers.append({"Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                                   QByteArray::number(range.last) + '/' +
                                                   QByteArray::number(size)});
        break;
    case ByteRange::Kind::Unsatisfiable:
        reply.status = 416;
        reply.contentType.clear();
        reply.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
        break;
    }
    return reply;
}

} // namespace

MediaRoutes::MediaRoutes(FileStore& files, AudioConverter& converter, qint64 maxUploadBytes)
    : m_files(files)
    , m_converter(converter)
    , m_maxUploadBytes(maxUploadBytes) {}

void MediaRoutes::registerOn(ApiRouter& router) {
    ApiRouter::Route& uploadRoute =
        router.add("POST", QStringLiteral("/v1/files/upload"),
                   [this](const ApiRequest& request) { return upload(request); });
    // The route limit covers the whole body, so it must exceed the file limit. With a 10 MiB file
    // limit (10485760) the body may reach 10551296 bytes.
    uploadRoute.maxBodyBytes = m_maxUploadBytes + kMultipartOverhead;
    uploadRoute.oversizeError = QStringLiteral("file_too_large");

    // Before "/media/{}/{}", which would match these paths too.
    router.addAsync(
        "GET", QStringLiteral("/media/compatible-audio/{}"),
        [this](const ApiRequest& request, std::shared_ptr<PendingReply> reply) {
            // Looks the file up by its media name, unlike the general route below, which uses the
            // store's ID.
            const std::optional<StoredFile> source = m_files.findByMediaName(request.args[0]);
            if (!source)
                throw fileNotFound();
            if (!m_converter.isAvailable())
                throw ApiError::withCode(503, QStringLiteral("ffmpeg_unavailable"));
            // Copied now, because the callback may run after the request is gone.
            const QByteArray range = request.header("range");
            const QString name = source->fileName;
            m_converter.convert(*source, [reply, range, name](const QString& path) {
                reply->sendResultOf([&] {
                    // An empty path is how the converter reports failure.
                    if (path.isEmpty())
                        throw ApiError::withCode(500, QStringLiteral("conversion_failed"));
                    // The range applies to the converted file's size, not the source's, while the
                    // download keeps the source's name.
                    return serveFile(path, "audio/mp4", name, range);
                });
            });
        },
        ApiRouter::Access::Public);

    router.add(
        "GET", QStringLiteral("/media/{}/{}"),
        [this](const ApiRequest& request) {
            // Only the first path segment selects the file; the second is not compared with the
            // stored name.
            const std::optional<StoredFile> file = m_files.find(request.args[0]);
            if (!file)
                throw fileNotFound();
            return serveFile(file->path, file->mimeType.toLatin1(), file->fileName,
                             request.header("range"));
        },
        ApiRouter::Access::Public);
}

// Stores the first part named "file" and ignores the rest. A missing boundary, an unparsable body
// or no such part gives a 400.
HttpReply MediaRoutes::upload(const ApiRequest& request) {
    const std::optional<QByteArray> boundary =
        MultipartParser::boundaryOf(request.header("content-type"));
    if (!boundary)
        throw ApiError::badRequest();
    const std::optional<QList<MultipartPart>> parts =
        MultipartParser::parse(request.body, *boundary);
    if (!parts)
        throw ApiError::badRequest();
    for (const MultipartPart& part : *parts) {
        if (part.name != QLatin1String("file"))
            continue;
        // The exact limit for the file. The route's limit is looser by the framing allowance, so a
        // file slightly too large can get this far.
        if (part.data.size() > m_maxUploadBytes)
            throw ApiError::withCode(413, QStringLiteral("file_too_large"));
        // Name and type are the client's claims, so both are cleaned before storing; a part
        // without a file name passes an empty one.
        const StoredFile file = m_files.save(
            request.caller.userId, FileStore::cleanFileName(part.fileName.value_or(QString())),
            FileStore::cleanMimeType(part.contentType), part.data);
        return HttpReply::json({{QStringLiteral("file"), file.toJson()}}, 201);
    }
    throw ApiError::badRequest();
}

} // namespace zelk::server
