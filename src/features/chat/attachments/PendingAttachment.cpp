/*
 * Builds the two payload forms of a file: one from local data for showing it before the upload,
 * one from the upload's answer.
 */
#include "features/chat/attachments/PendingAttachment.h"

#include <QUrl>

namespace zelk {

MessageAttachment PendingAttachment::localForm() const {
    MessageAttachment attachment;
    attachment.fileName = fileName;
    attachment.mimeType = mimeType;
    attachment.sizeBytes = bytes.size();
    if (!localPath.isEmpty())
        attachment.localPath = QUrl::fromLocalFile(localPath).toString(QUrl::FullyEncoded);
    attachment.durationSec = durationSec;
    return attachment;
}

MessageAttachment PendingAttachment::uploadedForm(const UploadedFile& uploaded) const {
    MessageAttachment attachment;
    attachment.fileName = uploaded.fileName;
    attachment.mimeType = uploaded.mimeType;
    attachment.sizeBytes = uploaded.sizeBytes;
    attachment.url = uploaded.url;
    // The duration still comes from the pending item, and localPath stays unset.
    attachment.durationSec = durationSec;
    return attachment;
}

} // namespace zelk
