#pragma once

#include "zelkcore.h"

#include <QString>

#include <exception>

namespace zelk {

// The line shown when `count` files of a message of `kind` ("file", "audio", "video_note")
// could not be uploaded or sent: the size notice for a file the service refused as too large,
// else a prefix by kind and number followed by the failure's text.
ZELKCORE_EXPORT QString attachmentErrorMessage(const QString& kind, int count,
                                               std::exception_ptr failure);

} // namespace zelk
