#pragma once

#include "zelkcore.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The rules of voice messages and video notes that need no device.
namespace zelk::recording {

// The composer's level 0..1 from a reading in dBFS: −48 dBFS and below is silence, 0 dBFS
// full; a level under 0.08 counts as silence. Minus infinity and NaN read as −80.
ZELKCORE_EXPORT double levelFromDbfs(double dbfs);

// The composer's line while a voice recording is prepared or runs.
ZELKCORE_EXPORT QString recordingLabel(bool preparing, const std::optional<QDateTime>& startedAt,
                                       const QDateTime& now);

// A voice message's length in whole seconds, 1 to 3600; 0 when its start is not known.
ZELKCORE_EXPORT int voiceNoteDuration(const std::optional<QDateTime>& startedAt,
                                      const QDateTime& now);

// The video note's clock, "m:ss", at most 9:59.
ZELKCORE_EXPORT QString videoNoteClock(int seconds);

// The extension, dot included, a recorded clip keeps as a draft: the name's own when it has
// a short one, else one that fits the MIME type.
ZELKCORE_EXPORT QString extensionForVideoDraft(const QString& fileName,
                                               const std::optional<QString>& mimeType);

} // namespace zelk::recording
