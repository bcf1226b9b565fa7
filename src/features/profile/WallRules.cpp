/*
 * Turns raw post data into what a wall displays and publishes: time labels, MIME types, reaction
 * lists, attachment JSON and a recording level. The functions keep no changing state and read no
 * clock, so the caller passes the current time in. Both time labels parse through one local-time
 * reader, and both payload builders finish through one helper, so the optional details of a post
 * are written alike before and after its upload.
 */
#include "features/profile/WallRules.h"

#include "models/OrderedJsonObject.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zelk::wall {

namespace {
// A text without an offset is taken as local time already, while one with "Z" or an offset is
// converted. Both callers test the result for validity to detect unreadable text.
QDateTime readLocal(const QString& sentAt) {
    const QDateTime time = QDateTime::fromString(sentAt.trimmed(), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}
} // namespace

QString relativeTime(const QString& sentAt, const QDateTime& now) {
    const QDateTime time = readLocal(sentAt);
    if (!time.isValid())
        return {};
    // Integer division drops the remainder, so 119 seconds count as 1 minute and 90 minutes as 1
    // hour. A time ahead of `now` gives zero or negative minutes and takes the first label.
    const qint64 minutes = time.secsTo(now) / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 1)
        return u"только что"_s;
    if (minutes < 60)
        return u"%1 мин назад"_s.arg(minutes);
    if (hours < 24)
        return u"%1 ч назад"_s.arg(hours);
    if (days < 7)
        return u"%1 дн назад"_s.arg(days);
    return time.toString(u"dd.MM.yyyy"_s);
}

QString postTime(const QString& sentAt) {
    const QDateTime time = readLocal(sentAt);
    return time.isValid() ? time.toString(u"HH:mm"_s) : sentAt;
}

QString guessWallMimeType(const QString& fileName) {
    static const QHash<QString, QString> types = {
        {u"jpg"_s, u"image/jpeg"_s},      {u"jpeg"_s, u"image/jpeg"_s},
        {u"png"_s, u"image/png"_s},       {u"gif"_s, u"image/gif"_s},
        {u"webp"_s, u"image/webp"_s},     {u"heic"_s, u"image/heic"_s},
        {u"m4a"_s, u"audio/mp4"_s},       {u"mp4a"_s, u"audio/mp4"_s},
        {u"mp3"_s, u"audio/mpeg"_s},      {u"wav"_s, u"audio/wav"_s},
        {u"ogg"_s, u"audio/ogg"_s},       {u"webm"_s, u"audio/webm"_s},
        {u"mp4"_s, u"video/mp4"_s},       {u"m4v"_s, u"video/mp4"_s},
        {u"mov"_s, u"video/quicktime"_s}, {u"pdf"_s, u"application/pdf"_s},
        {u"txt"_s, u"text/plain"_s},      {u"json"_s, u"application/json"_s},
        {u"zip"_s, u"application/zip"_s},
    };
    // Only the part after the last dot is looked up: "a.tar.gz" is searched as "gz" and gets the
    // default.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return u"application/octet-stream"_s;
    return types.value(fileName.mid(dot + 1).toLower(), u"application/octet-stream"_s);
}

QList<MessageReaction> mergeWallReactionUpdate(const QList<MessageReaction>& current,
                                               const QList<MessageReaction>& broadcast) {
    // The viewer's marks come from the current list, and the broadcast's own `reactedByMe` is
    // ignored. A marked emoji at 2 with a broadcast count of 3 becomes a marked one at 3; an emoji
    // the broadcast lacks disappears together with its mark.
    QSet<QString> mine;
    for (const MessageReaction& reaction : current) {
        if (reaction.reactedByMe)
            mine.insert(reaction.emoji);
    }
    QList<MessageReaction> merged;
    merged.reserve(broadcast.size());
    for (const MessageReaction& reaction : broadcast)
        merged.append({reaction.emoji, reaction.count, mine.contains(reaction.emoji)});
    return merged;
}

bool isPlainWallPost(const ChatMessage& post) {
    return !post.isDeleted() && post.attachments().isEmpty() &&
           !post.ciphertext.trimmed().isEmpty() && !post.hasReply() && !post.hasForward();
}

namespace {
// A zero duration or a blank caption leaves its key out altogether.
OrderedJsonObject& addDetails(OrderedJsonObject& object, int durationSec, const QString& caption) {
    if (durationSec > 0)
        object.add(u"durationSec"_s, durationSec);
    if (!caption.trimmed().isEmpty())
        object.add(u"caption"_s, caption.trimmed());
    return object;
}
} // namespace

QString uploadingPayload(const WallFile& file, const QString& caption) {
    OrderedJsonObject object;
    // Local files are named by address, as the attachment views read them.
    const QString localPath =
        file.localPath.isEmpty() ? QString()
                                 : QUrl::fromLocalFile(file.localPath).toString(QUrl::FullyEncoded);
    object.add(u"localPath"_s, localPath)
        .add(u"fileName"_s, file.fileName)
        .add(u"mimeType"_s, file.mimeType)
        .add(u"sizeBytes"_s, static_cast<qint64>(file.bytes.size()));
    return QString::fromUtf8(addDetails(object, file.durationSec, caption).toCompactJson());
}

QString uploadedPayload(const UploadedFile& uploaded, int durationSec, const QString& caption) {
    OrderedJsonObject object;
    object.add(u"fileId"_s, uploaded.fileId)
        .add(u"fileName"_s, uploaded.fileName)
        .add(u"mimeType"_s, uploaded.mimeType)
        .add(u"sizeBytes"_s, uploaded.sizeBytes)
        .add(u"url"_s, uploaded.url);
    return QString::fromUtf8(addDetails(object, durationSec, caption).toCompactJson());
}

double wallRecordingLevel(double dbfs) {
    // NaN must be replaced before the clamp, which would let it through because its comparisons
    // are all false. A reading of -30 gives 0.5, and everything from -57 down gives 0.05.
    if (std::isnan(dbfs) || std::isinf(dbfs))
        dbfs = dbfs > 0 ? 0 : -60;
    return std::clamp((dbfs + 60) / 60, 0.05, 1.0);
}

} // namespace zelk::wall
