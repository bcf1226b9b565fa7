/*
 * Converts media attachments to and from the JSON text carried by a message, and classifies them
 * by type. encodePayload and listFromPayload are the two directions for a whole message; both go
 * through the single-attachment conversions, so a field added to one side needs its counterpart in
 * fromJson or toOrderedJson. fromCiphertext reads one attachment and throws on bad input, where
 * listFromPayload returns an empty list.
 */
#include "models/MessageAttachment.h"

#include "models/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// Compares exactly, so the extension must already be in lower case, as extension() returns it.
bool hasExtension(const QString& extension, std::initializer_list<QLatin1StringView> known) {
    return std::find(known.begin(), known.end(), extension) != known.end();
}

// Unlike json::text, keeps an absent member distinct from an empty text.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return json::textForm(value);
}

} // namespace

MessageAttachment MessageAttachment::fromJson(const QJsonObject& object) {
    MessageAttachment attachment;
    attachment.fileName = json::text(object, u"fileName"_s, attachment.fileName);
    attachment.mimeType = json::text(object, u"mimeType"_s, attachment.mimeType);
    attachment.sizeBytes = json::integer64(object, u"sizeBytes"_s);
    attachment.url = optionalText(object, u"url"_s);
    attachment.localPath = optionalText(object, u"localPath"_s);
    // localUrl is consulted only when localPath is absent or null; an empty localPath still blocks
    // it.
    if (!attachment.localPath)
        attachment.localPath = optionalText(object, u"localUrl"_s);
    attachment.durationSec = json::integer(object, u"durationSec"_s);
    attachment.caption = json::text(object, u"caption"_s);
    return attachment;
}

MessageAttachment MessageAttachment::fromCiphertext(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        throw JsonError(u"Неверное описание вложения"_s);
    return fromJson(document.object());
}

OrderedJsonObject MessageAttachment::toOrderedJson() const {
    OrderedJsonObject object;
    object.add(u"fileName"_s, fileName).add(u"mimeType"_s, mimeType).add(u"sizeBytes"_s, sizeBytes);
    // Optional parts are left out when empty or zero, and reading them back gives the defaults.
    if (url && !url->isEmpty())
        object.add(u"url"_s, *url);
    if (localPath && !localPath->isEmpty())
        object.add(u"localPath"_s, *localPath);
    if (durationSec > 0)
        object.add(u"durationSec"_s, durationSec);
    const QString trimmedCaption = caption.trimmed();
    if (!trimmedCaption.isEmpty())
        object.add(u"caption"_s, trimmedCaption);
    return object;
}

QJsonObject MessageAttachment::toJson() const {
    return toOrderedJson().toObject();
}

QString MessageAttachment::encodePayload(const QList<MessageAttachment>& attachments) {
    // One attachment is written as a bare object. Any other number, zero included, is wrapped as
    // {"attachments":[...]}, and listFromPayload accepts both forms.
    if (attachments.size() == 1)
        return QString::fromUtf8(attachments.first().toOrderedJson().toCompactJson());
    QList<OrderedJsonObject> objects;
    objects.reserve(attachments.size());
    for (const MessageAttachment& attachment : attachments)
        objects.append(attachment.toOrderedJson());
    return QString::fromUtf8(OrderedJsonObject().add(u"attachments"_s, objects).toCompactJson());
}

QList<MessageAttachment> MessageAttachment::listFromPayload(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    try {
        const QJsonValue list = object.value(u"attachments"_s);
        if (list.isArray())
            return json::objects(list.toArray(), &MessageAttachment::fromJson);
        // Without an attachments list the object itself is taken as one attachment, so {} yields a
        // single entry with default values.
        return {fromJson(object)};
    } catch (const JsonError&) {
        // One wrongly typed member in any element discards the whole list, not just that element.
        return {};
    }
}

QString MessageAttachment::extension() const {
    // Takes the text after the last dot: "a.tar.GZ" gives "gz", while "README" gives an empty text
    // that matches no known extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

bool MessageAttachment::isImage() const {
    return mimeType.startsWith(u"image/") ||
           hasExtension(extension(),
                        {"jpg"_L1, "jpeg"_L1, "png"_L1, "gif"_L1, "webp"_L1, "heic"_L1});
}

bool MessageAttachment::isVideo() const {
    return mimeType.startsWith(u"video/") ||
           hasExtension(extension(), {"mp4"_L1, "m4v"_L1, "mov"_L1, "webm"_L1});
}

// The webm extension is also in the video list, so a file can be both audio and video, and the
// order in which a caller asks matters.
bool MessageAttachment::isAudio() const {
    return mimeType.startsWith(u"audio/") ||
           hasExtension(extension(),
                        {"m4a"_L1, "aac"_L1, "mp3"_L1, "wav"_L1, "ogg"_L1, "opus"_L1, "webm"_L1});
}

QString MessageAttachment::resolvedHref() const {
    if (localPath && !localPath->isEmpty())
        return *localPath;
    return url.value_or(QString());
}

} // namespace zelk
