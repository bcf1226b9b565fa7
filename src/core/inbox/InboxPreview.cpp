/*
 * Builds the single line of text an inbox row shows, from a message or from a raw preview string.
 * Messages go through messagePreview, where deletion, attachments, forwarding and plain text are
 * tried in that order and the first that applies decides. The two public message builders differ
 * only in whether a plain text may be read as an attachment object. normalizePreview takes strings
 * instead, and hands back the trimmed input unless it decodes to a JSON object.
 */
#include "core/inbox/InboxPreview.h"

#include "models/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

constexpr qsizetype maxCountedAttachments = 8;

// "3 фото" or "3 вложений". The number shown stops at 8 but the images are counted over all
// attachments, and "фото" needs the two numbers equal: nine images read "8 вложений".
QString countPreview(qsizetype count, qsizetype images) {
    // Callers pass at least 1, so only the upper limit acts. Three attachments with two images
    // read "3 вложений", with three images "3 фото".
    const qsizetype shown = std::clamp<qsizetype>(count, 1, maxCountedAttachments);
    return QString::number(shown) + (shown == images ? u" фото"_s : u" вложений"_s);
}

QString photoPreview(const QString& caption) {
    const QString trimmed = caption.trimmed();
    return trimmed.isEmpty() ? u"Фото"_s : u"Фото · "_s + trimmed;
}

std::optional<QJsonObject> decodeObject(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON with an array at the top is refused too, so callers can read keys at once.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString mimeTypeOf(const QJsonObject& object) {
    return json::text(object, u"mimeType"_s);
}

// The kind words of one attachment described by a JSON object; nothing when it is a file,
// which each caller names in its own way.
std::optional<QString> mediaPreview(const QJsonObject& attachment) {
    const QString mimeType = mimeTypeOf(attachment);
    if (mimeType.startsWith(u"image/"))
        return photoPreview(json::text(attachment, u"caption"_s));
    if (mimeType.startsWith(u"audio/"))
        return u"Голосовое"_s;
    if (mimeType.startsWith(u"video/"))
        return u"Видео"_s;
    return std::nullopt;
}

QString attachmentPreview(const MessageAttachment& attachment) {
    if (attachment.isImage())
        return photoPreview(attachment.caption);
    if (attachment.isAudio())
        return u"Голосовое"_s;
    if (attachment.isVideo())
        return u"Видео"_s;
    return attachment.fileName.isEmpty() ? u"Файл"_s : u"Файл · "_s + attachment.fileName;
}

QString textPreview(const QString& trimmed) {
    return trimmed.isEmpty() ? u"Сообщение"_s : trimmed;
}

// A text whose content is one attachment object, as the synchroniser reads it.
std::optional<QString> singleAttachmentPreview(const QString& trimmed) {
    if (!trimmed.startsWith(u'{'))
        return std::nullopt;
    const std::optional<QJsonObject> object = decodeObject(trimmed);
    if (!object)
        return std::nullopt;
    // The media type is tried before the name, so an image that also has a fileName reads as a
    // photo, not as a file.
    if (std::optional<QString> media = mediaPreview(*object))
        return media;
    const QString fileName = json::text(*object, u"fileName"_s);
    // With neither a media type nor a name, the object counts as ordinary text that happens to be
    // JSON: {"a":1} is shown as typed.
    if (fileName.isEmpty())
        return std::nullopt;
    return u"Файл · "_s + fileName;
}

QString messagePreview(const ChatMessage& message, bool readsAttachmentText) {
    if (message.isDeleted())
        return u"Сообщение удалено"_s;
    const QList<MessageAttachment> attachments = message.attachments();
    // Attachments win over text and forwarding, so a forward that carries files gets no
    // "Переслано" prefix.
    if (attachments.size() >= 2) {
        const auto images = std::count_if(attachments.cbegin(), attachments.cend(),
                                          [](const MessageAttachment& a) { return a.isImage(); });
        return countPreview(attachments.size(), images);
    }
    if (attachments.size() == 1)
        return attachmentPreview(attachments.first());

    const QString text = message.ciphertext.trimmed();
    if (message.kind == u"forward" && message.forwardOf) {
        // The sender's own words win; the forwarded message's text is used only when they are
        // blank.
        const QString forwarded = text.isEmpty() ? message.forwardOf->ciphertext.trimmed() : text;
        return forwarded.isEmpty() ? u"Пересланное сообщение"_s : u"Переслано · "_s + forwarded;
    }
    if (readsAttachmentText) {
        // Forwards have returned by now, so a forwarded JSON text is never read as an attachment.
        if (std::optional<QString> attachment = singleAttachmentPreview(text))
            return *attachment;
    }
    return textPreview(text);
}

} // namespace

QString normalizePreview(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'{'))
        return trimmed;
    const std::optional<QJsonObject> object = decodeObject(trimmed);
    if (!object)
        return trimmed;

    const QJsonValue list = object->value("attachments"_L1);
    // A filled list wins over the object's own mimeType. One image in it reads "1 фото", while a
    // message with one image attachment reads "Фото". An empty list falls through to the
    // single-object rules.
    if (list.isArray() && !list.toArray().isEmpty()) {
        const QJsonArray attachments = list.toArray();
        const auto images =
            std::count_if(attachments.begin(), attachments.end(), [](const QJsonValue& element) {
                // An element that is not an object still adds to the total but not to the images,
                // which turns the wording to "вложений".
                return element.isObject() && mimeTypeOf(element.toObject()).startsWith(u"image/");
            });
        return countPreview(attachments.size(), images);
    }
    if (std::optional<QString> media = mediaPreview(*object))
        return *media;
    const QString fileName = json::text(*object, u"fileName"_s);
    // Any object that decoded ends here at the latest, so even {} reads "Вложение" and raw JSON is
    // not shown.
    return fileName.isEmpty() ? u"Вложение"_s : u"Файл · "_s + fileName;
}

QString buildListPreview(const ChatMessage& message) {
    return messagePreview(message, false);
}

QString buildSyncListPreview(const ChatMessage& message) {
    return messagePreview(message, true);
}

} // namespace zelk
