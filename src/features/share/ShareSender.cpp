/*
 * Sends a share as at most two messages: first one carrying all uploaded files, then one with the
 * texts and links. Files are read and uploaded one after another, and nothing is posted until the
 * last upload is done. Failures travel as exceptions to whoever awaits the task. `api` is held by
 * reference across every suspension, so it must outlive the task, while the other arguments are
 * copied into the coroutine.
 */
#include "features/share/ShareSender.h"

#include "api/MessagesApi.h"
#include "features/share/ShareRules.h"
#include "media/LocalFiles.h"
#include "media/VideoUpload.h"
#include "models/MessageAttachment.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

struct ReadFile {
    QByteArray bytes;
    QString name;
    QString mimeType;
    int durationSec = 0;
};

QCoro::Task<ReadFile> readSharedFile(SharedItem item) {
    const QString localPath = share::localFilePath(item.path);
    const QString name = share::fileName(item.path, item.type, QDateTime::currentMSecsSinceEpoch());
    // A type supplied with the item wins over the guess from its name.
    const QString mimeType = item.mimeType.value_or(share::guessMimeType(name, item.type));
    const int durationSec = share::durationSec(item.duration);
    if (item.type == SharedItemType::Video) {
        // The optimizer may change more than the bytes, so name, type and duration are all taken
        // from its result.
        auto preparing = optimizeVideoForUpload(name, mimeType, item.path, durationSec);
        OptimizedVideoUpload video = co_await std::move(preparing);
        co_return ReadFile{std::move(video.bytes), video.name, video.mimeType, video.durationSec};
    }
    auto reading = readLocalFile(localPath);
    QByteArray bytes = co_await std::move(reading);
    co_return ReadFile{std::move(bytes), name, mimeType, durationSec};
}

// Uploads the files in order and sends the one message that carries them.
QCoro::Task<> sendMedia(const MessagesApi& api, Session session, QString roomId,
                        QList<SharedItem> media, QString comment) {
    QList<MessageAttachment> attachments;
    for (const SharedItem& item : media) {
        auto reading = readSharedFile(item);
        const ReadFile file = co_await std::move(reading);
        // A file that yields no bytes is skipped and the others still go out; only when none is
        // left does the share fail.
        if (file.bytes.isEmpty())
            continue;
        auto uploading =
            api.uploadAttachment(file.bytes, file.name, file.mimeType, session.authToken);
        const UploadedFile uploaded = co_await std::move(uploading);
        MessageAttachment attachment;
        attachment.fileName = uploaded.fileName;
        attachment.mimeType = uploaded.mimeType;
        attachment.sizeBytes = uploaded.sizeBytes;
        attachment.url = uploaded.url;
        attachment.durationSec = file.durationSec;
        // The comment goes to the first file actually attached: if the first of three is skipped,
        // the second carries it.
        attachment.caption = attachments.isEmpty() ? comment : QString();
        attachments.append(attachment);
    }
    if (attachments.isEmpty())
        throw std::runtime_error("Не удалось прочитать выбранные файлы");
    // Only a single audio file is sent as "audio"; two recordings together go as "file".
    const QString kind =
        attachments.size() == 1 && attachments.first().isAudio() ? u"audio"_s : u"file"_s;
    auto sending = api.sendMessage(MessageAttachment::encodePayload(attachments), kind, roomId,
                                   session.deviceId, session.userId, session.authToken);
    co_await std::move(sending);
}

} // namespace

QCoro::Task<> sendShare(const MessagesApi& api, Session session, QString roomId,
                        QList<SharedItem> items, QString comment) {
    QList<SharedItem> media;
    for (const SharedItem& item : items) {
        if (share::isMedia(item))
            media.append(item);
    }
    // An exception here ends the share before the text message is sent.
    if (!media.isEmpty()) {
        auto sending = sendMedia(api, session, roomId, media, comment);
        co_await std::move(sending);
    }
    // Reaching this line with media means at least one file was attached, since `sendMedia` throws
    // otherwise, so the comment has been delivered as its caption.
    const QString text = share::textMessage(items, comment, !media.isEmpty());
    if (text.isEmpty())
        co_return;
    auto sending = api.sendMessage(text, u"text"_s, roomId, session.deviceId, session.userId,
                                   session.authToken);
    co_await std::move(sending);
}

} // namespace zelk
