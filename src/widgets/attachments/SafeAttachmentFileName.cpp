/*
 * Reduces a sender's file name to its last path segment, replaces forbidden characters, tidies
 * spaces, and then fills in a default name or extension where one is lacking.
 */
#include "widgets/attachments/SafeAttachmentFileName.h"

#include <QRegularExpression>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

const QString defaultName = u"zelk-image"_s;

QString extensionFor(const QString& mimeType) {
    const QString lower = mimeType.toLower();
    if (lower.contains("png"_L1))
        return u".png"_s;
    if (lower.contains("gif"_L1))
        return u".gif"_s;
    if (lower.contains("webp"_L1))
        return u".webp"_s;
    if (lower.contains("heic"_L1) || lower.contains("heif"_L1))
        return u".heic"_s;
    return u".jpg"_s;
}

bool isForbidden(QChar c) {
    return c.unicode() < 0x20 || u"<>:\"/\\|?*"_s.contains(c);
}

} // namespace

QString safeAttachmentFileName(const QString& fileName, const QString& mimeType) {
    QString name = fileName.trimmed();
    // With no separator both searches give -1 and the whole name stays; "photos/" leaves nothing
    // and ends as the default name.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    // Runs before spaces are collapsed, so a tab or line break becomes an underscore, not a space.
    for (QChar& c : name) {
        if (isForbidden(c))
            c = u'_';
    }
    static const QRegularExpression spaces(u"\\s+"_s);
    name = name.replace(spaces, u" "_s).trimmed();
    // Dots alone would name the folder itself or its parent.
    if (name.isEmpty() || name.count(u'.') == name.size())
        name = defaultName;
    // Any dot counts as an extension: "photo" with "image/png" becomes "photo.png", while "v1.2"
    // stays.
    if (!name.contains(u'.'))
        name += extensionFor(mimeType);
    return name;
}

} // namespace zelk
