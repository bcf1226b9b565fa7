/*
 * Turns a room's row, its presence and its messages into the strings and yes-or-no answers the
 * conversation screen needs. The functions keep no state: callers pass the data in and get a value
 * back, in whatever order they like. The day dividers read times through localDay, so a divider's
 * text and its appearance agree on what a day is. Missing or unreadable input gives an empty or
 * fallback value, not an error.
 */
#include "features/chat/ChatScreenRules.h"

#include "features/chat/BotRules.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrlQuery>

#include <array>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

std::optional<QDate> localDay(const QString& isoTime) {
    // A time with an offset is moved to the local zone before its date is taken:
    // "2024-03-05T23:30:00Z" is 6 March at UTC+3.
    const QDateTime parsed = QDateTime::fromString(isoTime.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime().date();
}

// The first user-perceived character of `text` (an emoji, a letter with its accents).
QString firstGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // No boundary is found in an empty text, which is then returned as it is; buildInitials relies
    // on this for one-letter words.
    const qsizetype end = finder.toNextBoundary();
    return end < 0 ? text : text.left(end);
}

// The segments of a path, as written between its slashes ("/a//b" has an empty middle one).
QStringList pathSegments(const QUrl& url) {
    // The path stays percent-encoded here so that an encoded slash inside an id does not split it:
    // "/join-group/a%2Fb" gives "join-group" and "a%2Fb".
    QString path = url.path(QUrl::FullyEncoded);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return path.isEmpty() ? QStringList() : path.split(u'/');
}

} // namespace

bool isContactOnline(const std::optional<Contact>& row, const HeaderPresence& presence) {
    if (!row)
        return false;
    if (isBotContact(*row))
        return true;
    if (row->kind != "direct"_L1)
        return false;
    // An announcement counts only for the person it names, and an unset presence compares unequal
    // to true.
    return row->userIdText() == presence.presenceUserId && presence.presenceOnline == true;
}

QString buildSubtitle(const std::optional<Contact>& row, const HeaderPresence& presence) {
    if (!row)
        return {};
    if (isBotContact(*row))
        return presence.botReplyPending ? u"Печатает..."_s : u"В сети"_s;
    // An unknown presence falls through to the about text instead of claiming that the person is
    // offline.
    if (row->kind == "direct"_L1 && row->userIdText() == presence.presenceUserId &&
        presence.presenceOnline.has_value())
        return *presence.presenceOnline ? u"В сети"_s : u"Не в сети"_s;
    if (row->kind != "group"_L1)
        return row->aboutText();
    if (!row->members.isEmpty())
        return QString::number(row->members.size()) + u" участников"_s;
    return row->aboutText();
}

QString buildInitials(const QString& title) {
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    const QStringList pieces = title.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return u"ZK"_s;
    // One word gives its first two graphemes, "alice" becoming "AL"; more words give the first
    // grapheme of the first two, "Anna Maria Lee" becoming "AM".
    if (pieces.size() == 1) {
        const QString first = firstGrapheme(pieces.first());
        return (first + firstGrapheme(pieces.first().mid(first.size()))).toUpper();
    }
    return (firstGrapheme(pieces.at(0)) + firstGrapheme(pieces.at(1))).toUpper();
}

QString senderLabel(const ChatMessage& message) {
    const QString name = message.senderDisplayNameText().trimmed();
    return name.isEmpty() ? message.senderId : name;
}

QString formatDayDivider(const QString& sentAt, const QDate& today) {
    static const std::array<QString, 12> months = {
        u"января"_s, u"февраля"_s, u"марта"_s,    u"апреля"_s,  u"мая"_s,    u"июня"_s,
        u"июля"_s,   u"августа"_s, u"сентября"_s, u"октября"_s, u"ноября"_s, u"декабря"_s,
    };
    const std::optional<QDate> day = localDay(sentAt);
    if (!day)
        return {};
    if (*day == today)
        return u"сегодня"_s;
    return u"%1 %2 %3"_s.arg(day->day()).arg(months.at(day->month() - 1)).arg(day->year());
}

QString formatDayDivider(const QString& sentAt) {
    return formatDayDivider(sentAt, QDate::currentDate());
}

bool shouldShowDayDivider(const std::optional<QString>& previousSentAt, const QString& sentAt) {
    if (!previousSentAt)
        return true;
    const std::optional<QDate> previous = localDay(*previousSentAt);
    // With nothing readable to compare to, the divider is shown; an unreadable sentAt after a
    // readable one gets none.
    if (!previous)
        return true;
    const std::optional<QDate> day = localDay(sentAt);
    return day && *day != *previous;
}

QString copyableText(const ChatMessage& message) {
    if (const std::optional<MessageAttachment> attachment = message.attachment()) {
        const QString href = attachment->resolvedHref();
        return href.isEmpty() ? attachment->fileName : href;
    }
    if (message.kind == "forward"_L1 && message.forwardOf) {
        QStringList parts;
        for (const QString& part :
             {message.forwardOf->ciphertext.trimmed(), message.ciphertext.trimmed()}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        return parts.join(u'\n');
    }
    return message.ciphertext.trimmed();
}

std::optional<QString> extractJoinGroupRoomId(const QString& link, const QUrl& serviceUrl) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString webHost = serviceUrl.host().toLower();
    const QString host = url.host().toLower();
    if (webHost.isEmpty() || (host != webHost && host != u"www."_s + webHost))
        return std::nullopt;
    const QString queried =
        QUrlQuery(url).queryItemValue(u"joinGroup"_s, QUrl::FullyDecoded).trimmed();
    if (!queried.isEmpty())
        return queried;
    const QStringList segments = pathSegments(url);
    if (segments.size() >= 2 && segments.at(0) == "join-group"_L1) {
        // Decoded only after the split; further segments are ignored, and a blank id falls through
        // to no result.
        const QString id = QUrl::fromPercentEncoding(segments.at(1).toUtf8()).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return std::nullopt;
}

} // namespace zelk
