/*
 * Turns an upload or send failure into the line shown to the user, checking the failure's text for
 * the size case before the kind of message.
 */
#include "features/chat/attachments/AttachmentErrorMessage.h"

#include "features/chat/ChatFailureText.h"

namespace zelk {

using namespace Qt::StringLiterals;

QString attachmentErrorMessage(const QString& kind, int count, std::exception_ptr failure) {
    const QString text = failureText(failure);
    // Tested first, so a voice message that is too large gets the size notice and not the voice
    // prefix.
    if (text.contains("413"_L1) || text.contains("file_too_large"_L1))
        return u"Файл слишком большой. Видео автоматически ужимаются до 480p, но этот файл всё "
               u"равно не удалось загрузить."_s;
    if (kind == "audio"_L1)
        return u"Не удалось отправить голосовое: "_s + text;
    if (kind == "video_note"_L1)
        return u"Не удалось отправить видео: "_s + text;
    if (count < 2)
        return u"Не удалось отправить файл: "_s + text;
    return u"Не удалось отправить вложения: "_s + text;
}

} // namespace zelk
