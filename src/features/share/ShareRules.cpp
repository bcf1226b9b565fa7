/*
 * Decides how shared items are named, typed, described and worded, without sending anything
 * itself. `isMedia` is the dividing rule: items it accepts are uploaded as files, and
 * `textMessage` gathers the ones it rejects. Paths and video types are delegated to the video
 * upload helpers, so both follow the same rules there.
 */
#include "features/share/ShareRules.h"

#include "features/chat/ChatFailureText.h"
#include "media/VideoUpload.h"
#include "widgets/ContactAvatar.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zelk::share {

namespace {

constexpr int maxDurationSec = 86400;

QString extensionFor(SharedItemType type) {
    switch (type) {
    case SharedItemType::Image:
        return u"jpg"_s;
    case SharedItemType::Video:
        return u"mp4"_s;
    case SharedItemType::File:
        return u"bin"_s;
    case SharedItemType::Text:
    case SharedItemType::Url:
        break;
    }
    return u"txt"_s;
}

QString kindName(SharedItemType type) {
    switch (type) {
    case SharedItemType::Image:
        return u"Фото"_s;
    case SharedItemType::Video:
        return u"Видео"_s;
    case SharedItemType::Text:
        return u"Текст"_s;
    case SharedItemType::File:
        return u"Файл"_s;
    case SharedItemType::Url:
        break;
    }
    return u"Ссылка"_s;
}

} // namespace

QString localFilePath(const QString& itemPath) {
    return videoupload::localFilePath(itemPath);
}

QString fileName(const QString& itemPath, SharedItemType type, qint64 nowMs) {
    const QString last = localFilePath(itemPath).section(u'/', -1).trimmed();
    // The size check rejects a lone "."; a path ending in a slash has an empty last part and also
    // gets a generated name. An image at "/tmp/1000" with `nowMs` 5 becomes "zelk-share-5.jpg".
    if (last.contains(u'.') && last.size() > 1)
        return last;
    return u"zelk-share-%1.%2"_s.arg(nowMs).arg(extensionFor(type));
}

QString guessMimeType(const QString& fileName, SharedItemType type) {
    const QString name = fileName.toLower();
    switch (type) {
    case SharedItemType::Image:
        if (name.endsWith(u".png"))
            return u"image/png"_s;
        if (name.endsWith(u".webp"))
            return u"image/webp"_s;
        if (name.endsWith(u".heic"))
            return u"image/heic"_s;
        // An image with any other extension, or none, is declared JPEG, which agrees with the
        // "jpg" that `extensionFor` gives to unnamed images.
        return u"image/jpeg"_s;
    case SharedItemType::Video:
        return videoupload::guessVideoMime(name);
    case SharedItemType::Text:
    case SharedItemType::File:
    case SharedItemType::Url:
        break;
    }
    if (name.endsWith(u".pdf"))
        return u"application/pdf"_s;
    if (name.endsWith(u".txt"))
        return u"text/plain"_s;
    return u"application/octet-stream"_s;
}

int durationSec(std::optional<qint64> durationMs) {
    if (!durationMs)
        return 0;
    // The clamp works on the double before the cast, so a huge length cannot overflow the int.
    // 1499 ms gives 1, 1500 ms gives 2, and a negative length gives 0.
    const double seconds = std::round(double(*durationMs) / 1000.0);
    return int(std::clamp(seconds, 0.0, double(maxDurationSec)));
}

QString friendlyShareError(std::exception_ptr failure) {
    const QString text = failureText(failure);
    // The size refusal is recognised by either marker anywhere in the failure's text.
    if (text.contains(u"413") || text.contains(u"file_too_large"))
        return u"Файл слишком большой. Попробуем ужать видео перед отправкой в следующем шаге."_s;
    return u"Не удалось отправить: "_s + text;
}

QString itemKinds(const QList<SharedItem>& items) {
    QStringList kinds;
    // Repeated kinds stay, so two pictures give "Фото · Фото".
    for (const SharedItem& item : items)
        kinds << kindName(item.type);
    return kinds.join(u" · "_s);
}

QString initials(const QString& label) {
    // The `zelk::` qualifier is required: inside this namespace a plain `initials` would call this
    // function again without end.
    return label.trimmed().isEmpty() ? u"?"_s : zelk::initials(label);
}

bool isMedia(const SharedItem& item) {
    return item.type == SharedItemType::Image || item.type == SharedItemType::Video ||
           item.type == SharedItemType::File;
}

QString textMessage(const QList<SharedItem>& items, const QString& comment, bool hasMedia) {
    QStringList lines;
    for (const SharedItem& item : items) {
        // For text and link items `path` holds the content itself, not a file location.
        const QString text = item.path.trimmed();
        if (!isMedia(item) && !text.isEmpty())
            lines << text;
    }
    // With media the comment already travels as a caption, so adding it here would show it twice.
    // Without media, a link "a" and the comment "b" give "a", a line break, then "b".
    if (!hasMedia && !comment.isEmpty())
        lines << comment;
    return lines.join(u'\n').trimmed();
}

} // namespace zelk::share
