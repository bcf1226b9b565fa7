/*
 * Decides whether audio can be played as it is, where its converted copy is found and which MIME
 * type the player is told. compatibleAudioHref() relies on the verdict of needsCompatibleCopy() to
 * build the copy's address, and the path segment it inserts lets the other functions recognise
 * that address later.
 */
#include "widgets/attachments/AudioFormatRules.h"

#include <QUrl>

namespace zelk::audioformat {

using namespace Qt::StringLiterals;

namespace {

// Must stay lower case, since it is searched for in lower-cased paths. AudioAttachmentPlayer
// spells out the same segment, so both must change together.
const auto compatiblePath = "/compatible-audio/"_L1;

// The lower-cased path of an address, or the lower-cased text when it is not one.
QString lowerPath(const QString& source) {
    // Taking only the path drops a query that would hide the extension: "a.OGG?x=1" becomes
    // "a.ogg".
    const QUrl url(source);
    if (url.isValid() && !url.path().isEmpty())
        return url.path().toLower();
    return source.toLower();
}

bool endsWithAny(const QString& text, std::initializer_list<QLatin1StringView> endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&](QLatin1StringView ending) { return text.endsWith(ending); });
}

bool isWeb(const QString& href) {
    return href.startsWith("http://"_L1) || href.startsWith("https://"_L1);
}

} // namespace

bool needsCompatibleCopy(const QString& source, const QString& mimeType) {
    const QString path = lowerPath(source);
    const QString type = mimeType.toLower();
    // Tested first because a copy's address may still end in .ogg, which would otherwise ask for a
    // copy of the copy.
    if (path.contains(compatiblePath))
        return false;
    // A playable ending outranks the declared type, so "a.m4a" labelled audio/ogg needs no copy.
    if (endsWithAny(path, {".m4a"_L1, ".mp4"_L1, ".aac"_L1, ".mp3"_L1, ".wav"_L1}))
        return false;
    if (type.contains("audio/webm"_L1) || type.contains("audio/ogg"_L1))
        return true;
    return endsWithAny(path, {".webm"_L1, ".ogg"_L1, ".opus"_L1});
}

std::optional<QString> compatibleAudioHref(const QString& href, const QString& mimeType,
                                           const QString& origin) {
    if (!needsCompatibleCopy(href, mimeType) || !isWeb(href))
        return std::nullopt;
    const QString path = QUrl(href).path();
    const QString lastSegment = path.mid(path.lastIndexOf(u'/') + 1);
    if (lastSegment.isEmpty())
        return std::nullopt;
    // QUrl::path() decoded the name, so it is encoded again: "a b.ogg" ends up as "a%20b.ogg"
    // after the segment.
    return origin + "/media"_L1 + compatiblePath +
           QString::fromLatin1(QUrl::toPercentEncoding(lastSegment));
}

std::optional<QString> playbackMimeType(const QString& source, const QString& mimeType) {
    const QString path = lowerPath(source);
    if (path.contains(compatiblePath) || endsWithAny(path, {".m4a"_L1, ".mp4"_L1, ".aac"_L1}))
        return u"audio/mp4"_s;
    if (!mimeType.isEmpty())
        return mimeType;
    return std::nullopt;
}

} // namespace zelk::audioformat
