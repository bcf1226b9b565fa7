#pragma once

#include "models/ChatMessage.h"
#include "models/MessageReaction.h"
#include "models/UploadedFile.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// How wall posts are shown and published, apart from any screen.
namespace zelk::wall {

// The heart has its own button under each post; every other emoji is a counted chip.
inline const QString heartEmoji = QStringLiteral("\u2764\uFE0F");

// "только что", "5 мин назад", "3 ч назад", "6 дн назад", else the local date "05.03.2024";
// "" when the time cannot be read.
ZELKCORE_EXPORT QString relativeTime(const QString& sentAt, const QDateTime& now);
// The local time "14:05"; the text itself when it cannot be read.
ZELKCORE_EXPORT QString postTime(const QString& sentAt);

// The MIME type a file name's extension suggests; "application/octet-stream" when unknown.
ZELKCORE_EXPORT QString guessWallMimeType(const QString& fileName);

// A live reaction broadcast's counts, keeping the viewer's own marks.
ZELKCORE_EXPORT QList<MessageReaction>
mergeWallReactionUpdate(const QList<MessageReaction>& current,
                        const QList<MessageReaction>& broadcast);

// A post shown as formatted text alone: not deleted, no attachments, text that is not blank,
// no reply and no forward.
ZELKCORE_EXPORT bool isPlainWallPost(const ChatMessage& post);

// One file of a post in flight: what is known before the upload.
struct WallFile {
    QByteArray bytes;
    QString fileName;
    QString kind;
    QString localPath;
    QString mimeType;
    int durationSec = 0;
};

// The attachment payload of a post while its file uploads, and once it is uploaded; the
// caption only when not blank.
ZELKCORE_EXPORT QString uploadingPayload(const WallFile& file, const QString& caption);
ZELKCORE_EXPORT QString uploadedPayload(const UploadedFile& uploaded, int durationSec,
                                        const QString& caption);

// The voice recording's shown level from one reading in dBFS: −60 dBFS and below is the
// quietest, 0 dBFS full, never under 0.05. Minus infinity and NaN read as −60.
ZELKCORE_EXPORT double wallRecordingLevel(double dbfs);

} // namespace zelk::wall
