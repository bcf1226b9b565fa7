/*
 * Derives what stands in for a contact's picture, letters and a colour, and turns the picture's
 * link into an absolute one. The functions don't call one another and keep only constants built on
 * first use, so the same input gives the same result.
 */
#include "widgets/ContactAvatar.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <array>

namespace zelk {

namespace {
// The first `count` user-perceived characters of `text`.
QString firstGraphemes(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        // toNextBoundary returns -1 once the end is passed, so a text with fewer than count
        // characters comes back whole.
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}
} // namespace

QString initials(const QString& name) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("??");
    if (words.size() == 1)
        return firstGraphemes(words.first(), 2).toUpper();
    return (firstGraphemes(words.at(0), 1) + firstGraphemes(words.at(1), 1)).toUpper();
}

QColor avatarColor(const QString& seed) {
    static const std::array<QRgb, 8> palette = {
        0xFFC95D25, 0xFF587BC7, 0xFF7A5BB5, 0xFF2E8F64,
        0xFFB84F55, 0xFF657468, 0xFF3E6586, 0xFF8D6A34,
    };
    quint64 sum = 0;
    for (QChar unit : seed)
        sum += unit.unicode();
    // For "Al" the sum is 65 + 108 = 173, and 173 % 8 = 5 picks the sixth colour. The order of
    // letters doesn't count, and reordering or resizing the palette recolours existing seeds.
    return QColor::fromRgba(palette.at(sum % palette.size()));
}

QString resolveAvatarUrl(const QString& avatarUrl, const QUrl& serverUrl) {
    const QString link = avatarUrl.trimmed();
    if (link.isEmpty())
        return {};
    if (link.startsWith(QStringLiteral("http://")) || link.startsWith(QStringLiteral("https://")))
        return link;
    // Scheme, host and port are what remain.
    const QString origin = serverUrl
                               .adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                         QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                               .toString();
    return link.startsWith(u'/') ? origin + link : origin + u'/' + link;
}

} // namespace zelk
