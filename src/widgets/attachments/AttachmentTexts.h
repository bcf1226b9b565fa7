#pragma once

#include "zelkcore.h"

#include <QString>
#include <QStringList>

// The short texts under and beside attachments.
namespace zelk::attachmenttext {

// Minutes, ":" and two-digit seconds, with no hour part: 7 → "0:07", 3725 → "62:05".
ZELKCORE_EXPORT QString formatDuration(qint64 seconds);

// The size in kibibytes rounded up and " KB" (1 byte → "1 KB"); "" for no size.
ZELKCORE_EXPORT QString sizeText(qint64 sizeBytes);

// The non-empty parts joined with " · ".
ZELKCORE_EXPORT QString joinParts(const QStringList& parts);

} // namespace zelk::attachmenttext
