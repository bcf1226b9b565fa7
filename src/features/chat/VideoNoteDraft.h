#pragma once

#include "platform/RecordedFile.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zelk::recording {

// Moves a recorded clip into `folder` as "video-note-<nowMicros><extension>", the draft the
// panel loops and sends; the recorder's file is deleted once copied. A clip whose file is not
// there (it may be given as a "file://" address) comes back unchanged. The draft keeps the
// recorder's MIME type, else the one `guessMimeType` gives for its new name. Throws
// std::runtime_error when the copy cannot be written.
ZELKCORE_EXPORT QCoro::Task<RecordedFile>
persistVideoNoteDraft(RecordedFile recorded, QString folder, qint64 nowMicros,
                      std::function<QString(const QString&)> guessMimeType);

} // namespace zelk::recording
