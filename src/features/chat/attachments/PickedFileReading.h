#pragma once

#include "features/chat/attachments/PendingAttachment.h"
#include "platform/FilePicker.h"
#include "zelkcore.h"

#include <QCoro/QCoroTask>

namespace zelk {

// The most files one message carries.
inline constexpr int maxAttachmentsPerMessage = 8;

// Where the picked files came from: the file dialog (and drops) or the media dialog, which
// differ in how a file's type is found.
enum class PickSource { Files, Media };

// The picked file's content: the bytes the picker gave, or else the file at its path read off
// the window's thread (empty without either). Throws LocalFileFailure when it cannot be read.
ZELKCORE_EXPORT QCoro::Task<QByteArray> readPickedFile(PickedFile file);

// Reads picked files in order, off the window's thread: videos through the upload
// preparation, others whole; files without content or path and empty files are left out.
// Throws LocalFileFailure when a file cannot be read.
ZELKCORE_EXPORT QCoro::Task<QList<PendingAttachment>> readPickedFiles(QList<PickedFile> files,
                                                                      PickSource source);

} // namespace zelk
