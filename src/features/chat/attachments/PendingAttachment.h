#pragma once

#include "models/MessageAttachment.h"
#include "models/UploadedFile.h"

#include <QByteArray>
#include <QString>

namespace zelk {

// One file read and ready to upload.
struct PendingAttachment {
    QByteArray bytes;
    QString fileName;
    QString mimeType;
    // Where the file lies on this computer; empty when it came as bytes only.
    QString localPath;
    // Whole seconds; 0 when it has none.
    int durationSec = 0;

    // The form the local copy of the message shows before the upload: the local file as a
    // "file://" address, no link.
    MessageAttachment localForm() const;
    // The form sent to the service once `uploaded` holds the file.
    MessageAttachment uploadedForm(const UploadedFile& uploaded) const;
};

} // namespace zelk
