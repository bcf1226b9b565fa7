#pragma once

#include "zelkcore.h"

#include <QString>

#include <optional>

namespace zelk {

// The MIME type of a file to upload, from its extension (any case); without one given, the
// part of the name after its last ".". Unknown or no extension: "application/octet-stream".
ZELKCORE_EXPORT QString guessMimeType(const QString& fileName,
                                      const std::optional<QString>& extension = std::nullopt);

} // namespace zelk
