/*
 * Offers QML one object for the attachment rules, mostly by forwarding to the mediahref and
 * attachmenttext helpers. The service's origin is fixed at construction, and resolveMediaHref()
 * resolves addresses against it. mediaSource() builds on that to choose between a browser address
 * and a local file, while attachmentsOf() turns a payload into the kind of list captionText()
 * reads.
 */
#include "widgets/attachments/AttachmentFormat.h"

#include "core/AppContext.h"
#include "models/VariantList.h"
#include "widgets/attachments/AttachmentTexts.h"
#include "widgets/attachments/MediaHref.h"
#include "widgets/attachments/SafeAttachmentFileName.h"

#include <QJSEngine>

namespace zelk {

using namespace Qt::StringLiterals;

AttachmentFormat::AttachmentFormat(QString origin, QObject* parent)
    : QObject(parent)
    , m_origin(std::move(origin)) {}

AttachmentFormat* AttachmentFormat::create(QQmlEngine*, QJSEngine*) {
    // The origin is read once here, so the application context must be ready before QML first uses
    // the singleton. The object has no parent because the QML engine owns what this factory
    // returns.
    return new AttachmentFormat(mediahref::webOrigin(AppContext::current().serverUrl()));
}

QString AttachmentFormat::resolveMediaHref(const QString& address) const {
    return mediahref::resolveMediaHref(address, m_origin);
}

QString AttachmentFormat::mediaSource(const MessageAttachment& attachment,
                                      bool localAllowed) const {
    const QString resolved = attachment.resolvedHref();
    const QString media = resolveMediaHref(resolved);
    // An address accepted here is returned whatever localAllowed says; the flag guards only the
    // file fallback below.
    if (mediahref::isBrowserImageHref(media))
        return media;
    if (resolved.isEmpty() || !localAllowed)
        return {};
    // The path is taken from the unresolved address, and an empty path gives an empty string
    // instead of a file URL.
    const QString path = mediahref::localPathOf(resolved);
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
}

bool AttachmentFormat::isWebAddress(const QString& address) const {
    return address.startsWith("http://"_L1) || address.startsWith("https://"_L1);
}

QString AttachmentFormat::formatDuration(qint64 seconds) const {
    return attachmenttext::formatDuration(seconds);
}

QString AttachmentFormat::sizeText(qint64 sizeBytes) const {
    return attachmenttext::sizeText(sizeBytes);
}

QString AttachmentFormat::joinParts(const QStringList& parts) const {
    return attachmenttext::joinParts(parts);
}

QString AttachmentFormat::typeAndSize(const MessageAttachment& attachment) const {
    return attachmenttext::joinParts(
        {attachment.mimeType, attachmenttext::sizeText(attachment.sizeBytes)});
}

QString AttachmentFormat::safeFileName(const MessageAttachment& attachment) const {
    return safeAttachmentFileName(attachment.fileName, attachment.mimeType);
}

QVariantList AttachmentFormat::attachmentsOf(const QString& payload) const {
    return toVariantList(MessageAttachment::listFromPayload(payload));
}

QString AttachmentFormat::captionText(const QVariantList& attachments) const {
    QStringList captions;
    for (const QVariant& value : attachments) {
        // An entry that cannot be converted to MessageAttachment yields a default-constructed one,
        // not an error.
        const QString caption = value.value<MessageAttachment>().caption.trimmed();
        if (!caption.isEmpty())
            captions.append(caption);
    }
    return captions.join(u'\n');
}

} // namespace zelk
