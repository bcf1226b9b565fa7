/*
 * Runs one save as a coroutine: work out a name and an address, load the bytes, ask for a path,
 * write the file. A failure at any step is thrown as an exception, and saveImage turns it into the
 * notice it emits. The object may be destroyed during a wait, so a guarded pointer is checked
 * after each one before the object is used again.
 */
#include "widgets/attachments/ImageSaver.h"

#include "core/AppContext.h"
#include "core/StartDetached.h"
#include "media/LocalFiles.h"
#include "platform/FilePicker.h"
#include "widgets/attachments/MediaHref.h"
#include "widgets/attachments/SafeAttachmentFileName.h"

#include <QNetworkReply>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace zelk {

using namespace Qt::StringLiterals;

ImageSaver::ImageSaver(QObject* parent)
    : QObject(parent) {}

void ImageSaver::save(const MessageAttachment& attachment, bool localAllowed) {
    startDetached(saveImage(attachment, localAllowed), u"saving a picture"_s);
}

// Chooses the source by `media` alone: a web address is downloaded, anything else is read as a
// local file. The strings are taken by value because the coroutine outlives the call that started
// it.
QCoro::Task<QByteArray> ImageSaver::loadImageBytes(QString resolved, QString media) {
    if (media.startsWith("http://"_L1) || media.startsWith("https://"_L1)) {
        QNetworkRequest request{QUrl(media)};
        request.setTransferTimeout(45000);
        // The reply is released through deleteLater, so it is not destroyed directly when the
        // coroutine ends, which may be while the reply's own signal is being handled.
        const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
            m_network.get(request), [](QNetworkReply* r) { r->deleteLater(); });
        QNetworkReply* const finished = reply.get();
        co_await finished;
        // Without an HTTP response the attribute is empty and reads as 0, so a connection failure
        // is thrown here too.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299)
            throw std::runtime_error("Image download failed: " + std::to_string(status));
        co_return reply->readAll();
    }
    const QString path = mediahref::localPathOf(resolved.isEmpty() ? media : resolved);
    if (path.isEmpty())
        throw std::runtime_error("Image path is empty");
    auto reading = readLocalFile(path);
    co_return co_await std::move(reading);
}

QCoro::Task<> ImageSaver::saveImage(MessageAttachment attachment, bool localAllowed) {
    QPointer self = this;
    FilePicker* picker = AppContext::current().filePicker();
    try {
        const QString name = safeAttachmentFileName(attachment.fileName, attachment.mimeType);
        const QString origin = mediahref::webOrigin(AppContext::current().serverUrl());
        const QString resolved = attachment.resolvedHref();
        const QString media = mediahref::resolveMediaHref(resolved, origin);
        const bool web = media.startsWith("http://"_L1) || media.startsWith("https://"_L1);
        // Tested on the resolved address: a path on the service has become a web address by now,
        // so this stops only what would be read from this computer without permission.
        if (!web && !localAllowed)
            throw std::runtime_error("Image path is empty");
        auto loading = loadImageBytes(web ? QString() : resolved, media);
        // The bytes come before the dialog, so a failed download never asks the user for a path.
        const QByteArray bytes = co_await std::move(loading);
        if (!self)
            co_return;
        if (!picker)
            throw std::runtime_error("no save dialog on this platform");
        auto choosing = picker->chooseSavePath(name);
        const QString path = co_await std::move(choosing);
        if (!self || path.isEmpty())
            co_return;
        auto writing = writeLocalFile(path, bytes);
        co_await std::move(writing);
        // The file is already written at this point; a destroyed object only loses the notice.
        if (self)
            emit finished(u"Картинка сохранена"_s);
    } catch (const std::exception& failure) {
        if (self)
            emit finished(u"Не удалось сохранить картинку: "_s + QString::fromUtf8(failure.what()));
    }
}

} // namespace zelk
