/*
 * Turns the raw data of a message into display strings and drawing choices, keeping no state
 * between calls. Kinds are matched as exact, case-sensitive strings, and one that is not known
 * gets the general word for a message. The text preview relies on the kind's label when cleaning
 * leaves nothing to show.
 */
#include "widgets/MessageFormat.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zelk {

using namespace Qt::StringLiterals;

QString MessageFormat::formatTime(const QString& sentAt) {
    // A stamp with a zone is shifted to local time, so 09:30Z shows as 12:30 at UTC+3; one without
    // a zone is taken as local already.
    const QDateTime parsed = QDateTime::fromString(sentAt.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return sentAt;
    return parsed.toLocalTime().toString(u"HH:mm"_s);
}

QString MessageFormat::textPreview(const QString& text, const QString& kind) {
    static const QRegularExpression zeroWidth(u"[\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]"_s);
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    QString preview = text;
    // Zero-width characters go first: \s does not match them, so a text of nothing else would pass
    // as not empty below.
    preview.remove(zeroWidth);
    preview.replace(whiteSpace, u" "_s);
    preview = preview.trimmed();
    if (!preview.isEmpty())
        return preview;
    // An empty forward gets the general word here, not the longer label kindLabel() has for it.
    if (kind == "forward"_L1)
        return u"Сообщение"_s;
    return kindLabel(kind);
}

QString MessageFormat::kindLabel(const QString& kind) {
    if (kind == "audio"_L1)
        return u"Голосовое сообщение"_s;
    if (kind == "video_note"_L1)
        return u"Видео-сообщение"_s;
    if (kind == "file"_L1)
        return u"Файл"_s;
    if (kind == "forward"_L1)
        return u"Пересланное сообщение"_s;
    if (kind == "deleted"_L1)
        return u"Сообщение удалено"_s;
    return u"Сообщение"_s;
}

bool MessageFormat::isMediaOnly(const ChatMessage& message) {
    const QList<MessageAttachment> attachments = message.attachments();
    if (attachments.size() == 1) {
        const MessageAttachment& single = attachments.first();
        return message.kind == "audio"_L1 || message.kind == "video_note"_L1 || single.isAudio() ||
               single.isVideo() || single.isImage();
    }
    // The size check matters, since all_of is true for an empty list. A picture beside a video
    // gives false.
    return attachments.size() >= 2 &&
           std::all_of(attachments.cbegin(), attachments.cend(),
                       [](const MessageAttachment& attachment) { return attachment.isImage(); });
}

QVariant MessageFormat::referenceAttachment(const MessageReference& reference) {
    const std::optional<MessageAttachment> attachment = reference.attachment();
    return attachment ? QVariant::fromValue(*attachment) : QVariant();
}

} // namespace zelk
