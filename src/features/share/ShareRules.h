#pragma once

#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

// How the share screen names, types and describes what it sends.
namespace zelk::share {

// A file's path from an item's path: trimmed, a "file" address turned into its local path.
ZELKCORE_EXPORT QString localFilePath(const QString& itemPath);

// The name a shared file is uploaded under: the last part of its local path when that has an
// extension, else "zelk-share-<nowMs>.<extension by type>".
ZELKCORE_EXPORT QString fileName(const QString& itemPath, SharedItemType type, qint64 nowMs);

// The MIME type of a shared file without one of its own, by its name and type.
ZELKCORE_EXPORT QString guessMimeType(const QString& fileName, SharedItemType type);

// A video's length in whole seconds (halves away from zero, 0 .. 86400); 0 when unknown.
ZELKCORE_EXPORT int durationSec(std::optional<qint64> durationMs);

// The line shown when a share could not be sent.
ZELKCORE_EXPORT QString friendlyShareError(std::exception_ptr failure);

// The kinds of the items, "Фото · Видео · Ссылка".
ZELKCORE_EXPORT QString itemKinds(const QList<SharedItem>& items);

// What an avatar of the list shows: "?" for a blank label, else up to two initials.
ZELKCORE_EXPORT QString initials(const QString& label);

// Whether the item is sent as an uploaded file rather than as text.
ZELKCORE_EXPORT bool isMedia(const SharedItem& item);

// The text message of a share: the shared texts and links, one a line, and the comment last
// when no file carries it as a caption; "" when there is nothing to say.
ZELKCORE_EXPORT QString textMessage(const QList<SharedItem>& items, const QString& comment,
                                    bool hasMedia);

} // namespace zelk::share
