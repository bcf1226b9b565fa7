#pragma once

#include "zelkcore.h"

#include <QString>

#include <optional>

// Which voice messages play as they are and which need the service's converted copy. WebM,
// Ogg and Opus audio go through the MPEG-4 copy the service offers under
// "/media/compatible-audio/" on every platform, so one rule holds everywhere.
namespace zelk::audioformat {

// Whether `source` (an address or a path) of an attachment of type `mimeType` must be played
// from the converted copy. Copies and MPEG-4, AAC, MP3 and WAV files never need it.
ZELKCORE_EXPORT bool needsCompatibleCopy(const QString& source, const QString& mimeType);

// The converted copy's address on the service at `origin`, for a web address that needs it.
ZELKCORE_EXPORT std::optional<QString>
compatibleAudioHref(const QString& href, const QString& mimeType, const QString& origin);

// The type to hand the player with `source`: "audio/mp4" for copies and MPEG-4 audio, else
// the attachment's own type; none when that is empty.
ZELKCORE_EXPORT std::optional<QString> playbackMimeType(const QString& source,
                                                        const QString& mimeType);

} // namespace zelk::audioformat
