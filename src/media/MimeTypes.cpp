/*
 * Looks up an upload's MIME type in a fixed table by extension alone; the file's content is never
 * examined.
 */
#include "media/MimeTypes.h"

#include <QHash>

namespace zelk {

using namespace Qt::StringLiterals;

QString guessMimeType(const QString& fileName, const std::optional<QString>& extension) {
    // Built once, on the first call. Keys must be lower case and without a dot, or the lookup
    // below cannot find them.
    static const QHash<QString, QString> types{
        {u"jpg"_s, u"image/jpeg"_s},        {u"jpeg"_s, u"image/jpeg"_s},
        {u"png"_s, u"image/png"_s},         {u"gif"_s, u"image/gif"_s},
        {u"webp"_s, u"image/webp"_s},       {u"heic"_s, u"image/heic"_s},
        {u"pdf"_s, u"application/pdf"_s},   {u"txt"_s, u"text/plain"_s},
        {u"json"_s, u"application/json"_s}, {u"mp4"_s, u"video/mp4"_s},
        {u"m4v"_s, u"video/mp4"_s},         {u"mov"_s, u"video/quicktime"_s},
        {u"qt"_s, u"video/quicktime"_s},    {u"webm"_s, u"video/webm"_s},
        {u"zip"_s, u"application/zip"_s},
    };
    QString ext;
    // A given extension wins even when it is empty: "a.png" with "" ends as the default type, not
    // image/png.
    if (extension) {
        // ".JPG" becomes "JPG" here and "jpg" at the lookup.
        ext = extension->startsWith(u'.') ? extension->mid(1) : *extension;
    } else if (const qsizetype dot = fileName.lastIndexOf(u'.'); dot >= 0) {
        // A name ending in "." leaves an empty extension, which is no key and so gets the default.
        ext = fileName.mid(dot + 1);
    }
    return types.value(ext.toLower(), u"application/octet-stream"_s);
}

} // namespace zelk
