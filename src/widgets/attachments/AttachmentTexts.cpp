/*
 * Turns raw attachment values into short display strings.
 */
#include "widgets/attachments/AttachmentTexts.h"

namespace zelk::attachmenttext {

using namespace Qt::StringLiterals;

QString formatDuration(qint64 seconds) {
    // A negative length counts as zero and gives "0:00".
    const qint64 total = std::max<qint64>(seconds, 0);
    return u"%1:%2"_s.arg(total / 60).arg(total % 60, 2, 10, QChar(u'0'));
}

QString sizeText(qint64 sizeBytes) {
    if (sizeBytes <= 0)
        return {};
    // Adding 1023 before the integer division rounds up: 1025 bytes become 2048 / 1024, so "2 KB".
    return u"%1 KB"_s.arg((sizeBytes + 1023) / 1024);
}

QString joinParts(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            shown.append(part);
    }
    return shown.join(u" · "_s);
}

} // namespace zelk::attachmenttext
