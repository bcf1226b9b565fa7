#pragma once

#include "zelkcore.h"

#include <QString>

namespace zelk {

// A file name to suggest when saving an attachment's picture, safe whatever the sender wrote:
// no folders, no characters that file systems refuse or misread, no control characters, never
// empty or a "." or ".." entry, and with an extension from `mimeType` when the name has none.
ZELKCORE_EXPORT QString safeAttachmentFileName(const QString& fileName, const QString& mimeType);

} // namespace zelk
