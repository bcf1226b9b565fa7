/*
 * Converts the answer to an upload to and from JSON, using the same five member names in both
 * directions.
 */
#include "models/UploadedFile.h"

#include "models/JsonReading.h"

namespace zelk {

using namespace Qt::StringLiterals;

UploadedFile UploadedFile::fromJson(const QJsonObject& object) {
    UploadedFile file;
    file.fileId = json::text(object, u"fileId"_s);
    // This and the next line pass the struct's initial values as fallbacks, "file" and
    // "application/octet-stream", so those defaults live in the header alone.
    file.fileName = json::text(object, u"fileName"_s, file.fileName);
    file.mimeType = json::text(object, u"mimeType"_s, file.mimeType);
    file.sizeBytes = json::integer64(object, u"sizeBytes"_s);
    file.url = json::text(object, u"url"_s);
    return file;
}

QJsonObject UploadedFile::toJson() const {
    return {{u"fileId"_s, fileId},
            {u"fileName"_s, fileName},
            {u"mimeType"_s, mimeType},
            {u"sizeBytes"_s, sizeBytes},
            {u"url"_s, url}};
}

} // namespace zelk
