/*
 * Turns profile fields into the texts and numbers a profile header shows: initials, name, follower
 * count, join date, word forms and links. The functions are independent of any screen and keep no
 * state beyond constant tables. Empty or unreadable input gets a fallback instead of an error. The
 * clipboard link is built on top of the display link, so a change to the latter reaches both.
 */
#include "features/profile/ProfileRules.h"

#include <QDateTime>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace zelk::profile {

QString buildInitials(const QString& name) {
    static const QRegularExpression spaces(u"\\s+"_s);
    // A blank name gives an empty list, which the fallback below needs; leading spaces or runs of
    // them add no empty words.
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return u"Z"_s;
    if (words.size() == 1)
        return words.first().left(2).toUpper();
    return (words.at(0).left(1) + words.at(1).left(1)).toUpper();
}

QString displayName(const Profile& profile) {
    const QString name = profile.displayName.trimmed();
    return name.isEmpty() ? profile.userId : name;
}

int displayFollowerCount(const Profile& profile, std::optional<bool> override) {
    // Without an override, or when the loaded profile already agrees with it, the count is right
    // as loaded. Otherwise it moves by one: 10 becomes 11 after a follow and 9 after an unfollow,
    // and 0 stays 0.
    if (!override || *override == profile.isFollowing)
        return profile.followersCount;
    if (*override)
        return profile.followersCount + 1;
    return profile.followersCount < 1 ? 0 : profile.followersCount - 1;
}

QString formatProfileDate(const QString& createdAt) {
    static const std::array<QString, 12> months = {
        u"января"_s, u"февраля"_s, u"марта"_s,    u"апреля"_s,  u"мая"_s,    u"июня"_s,
        u"июля"_s,   u"августа"_s, u"сентября"_s, u"октября"_s, u"ноября"_s, u"декабря"_s,
    };
    // Month and year as written: the offset is kept rather than converted away.
    const QDateTime time = QDateTime::fromString(createdAt.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return createdAt;
    // A valid date has a month from 1 to 12, so the index stays within 0 to 11: month 3 reads
    // entry 2.
    return u"с %1 %2"_s.arg(months.at(time.date().month() - 1)).arg(time.date().year());
}

QString publicationsWord(int count) {
    const int lastTwo = count % 100;
    const int last = count % 10;
    // The teens must be tested before the last digit: 11 and 112 take the last form although they
    // end in 1 and 2, while 21 takes the first and 22 the second.
    if (lastTwo >= 11 && lastTwo <= 14)
        return u"публикаций"_s;
    if (last == 1)
        return u"публикация"_s;
    if (last >= 2 && last <= 4)
        return u"публикации"_s;
    return u"публикаций"_s;
}

QString webHost(const QUrl& serviceUrl) {
    const QString host = serviceUrl.host();
    // QUrl gives -1 when the address names no port.
    return serviceUrl.port() < 0 ? host : u"%1:%2"_s.arg(host).arg(serviceUrl.port());
}

QString profileDisplayLink(const Profile& profile, const QString& webHost) {
    QString link = profile.website.trimmed();
    if (link.isEmpty())
        return webHost + u'/' + profile.userId;
    for (const QString& scheme : {u"http://"_s, u"https://"_s}) {
        if (link.startsWith(scheme, Qt::CaseInsensitive)) {
            link.remove(0, scheme.size());
            // At most one scheme is removed, in whatever letter case it was typed.
            break;
        }
    }
    if (link.endsWith(u'/'))
        link.chop(1);
    return link;
}

QString profileClipboardLink(const Profile& profile, const QString& webHost) {
    const QString link = profileDisplayLink(profile, webHost);
    if (link.startsWith(u"http://"_s) || link.startsWith(u"https://"_s))
        return link;
    return u"https://"_s + link;
}

} // namespace zelk::profile
