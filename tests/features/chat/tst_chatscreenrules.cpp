// The texts of the conversation screen that follow from its data: header, day dividers,
// copying and invitation links.
#include "features/chat/ChatScreenRules.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

using OptionalText = std::optional<QString>;
using OptionalFlag = std::optional<bool>;
using OptionalContact = std::optional<Contact>;

// QTest stores a table cell by its meta type, and QFETCH has to name the type that addColumn was
// given. With an optional as the cell type, "no value" is a value of its own, distinct from an
// empty string or from false.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalFlag)
Q_DECLARE_METATYPE(OptionalContact)

namespace {

// The label and the user id are the same text, so a case matches presence simply by repeating the
// id: direct("bob") has room direct_alice__bob. Without `about` the row has no text to fall back
// on.
Contact direct(const QString& userId, const OptionalText& about = std::nullopt) {
    Contact row;
    row.roomId = u"direct_alice__"_s + userId;
    row.kind = u"direct"_s;
    row.label = userId;
    row.userId = userId;
    row.about = about;
    return row;
}

// No user id is set here, so presence has nobody to match; the subtitle can come only from
// `members` or `about`.
Contact group(const QStringList& members, const OptionalText& about = std::nullopt) {
    Contact row;
    row.roomId = u"group_1"_s;
    row.kind = u"group"_s;
    row.label = u"Команда"_s;
    row.members = members;
    row.about = about;
    return row;
}

// A local time of `date` as the service writes it: UTC with milliseconds.
QString sentAtOn(const QDate& date, int hour) {
    // Starting from local time keeps the expected day the same in any time zone. At UTC+3, hour 1
    // on 20 March is written as 22:30 UTC on 19 March, yet must still count as 20 March.
    return QDateTime(date, QTime(hour, 30)).toUTC().toString(Qt::ISODateWithMs);
}

ChatMessage message(const QString& kind, const QString& ciphertext) {
    ChatMessage m;
    m.kind = kind;
    m.ciphertext = ciphertext;
    return m;
}

// Only the host of this address decides in the link cases: links with https or without the port
// 8787 are accepted too.
const QUrl service(u"http://zelk.example:8787"_s);

} // namespace

class ChatScreenRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The text and the online flag are expected separately because neither follows from the other:
    // a row may show its `about` text while the person counts as offline.
    void subtitle_data() {
        QTest::addColumn<OptionalContact>("row");
        QTest::addColumn<QString>("presenceUserId");
        QTest::addColumn<OptionalFlag>("presenceOnline");
        QTest::addColumn<bool>("botReplyPending");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("online");
        // Unset means that no presence has arrived, which differs from a known "offline": for bob
        // with `about` "привет" it gives "привет", while false gives "Не в сети".
        const OptionalFlag unset;
        QTest::newRow("no row") << OptionalContact() << u"bob"_s << OptionalFlag(true) << false
                                << QString() << false;
        // The assistant's row counts as online with no presence at all; a pending reply changes
        // its text but not the flag.
        QTest::newRow("bot without presence") << OptionalContact(direct(u"zelk_ai"_s)) << QString()
                                              << unset << false << u"В сети"_s << true;
        QTest::newRow("bot typing") << OptionalContact(direct(u"zelk_ai"_s)) << QString() << unset
                                    << true << u"Печатает..."_s << true;
        QTest::newRow("person online") << OptionalContact(direct(u"bob"_s, u"привет"_s)) << u"bob"_s
                                       << OptionalFlag(true) << false << u"В сети"_s << true;
        QTest::newRow("person went offline")
            << OptionalContact(direct(u"bob"_s, u"привет"_s)) << u"bob"_s << OptionalFlag(false)
            << false << u"Не в сети"_s << false;
        QTest::newRow("before any presence: about")
            << OptionalContact(direct(u"bob"_s, u"привет"_s)) << QString() << unset << false
            << u"привет"_s << false;
        // Carol's presence must not leak into bob's header. Bob has no `about`, so the subtitle
        // stays empty.
        QTest::newRow("presence of someone else")
            << OptionalContact(direct(u"bob"_s)) << u"carol"_s << OptionalFlag(true) << false
            << QString() << false;
        // The noun keeps one form whatever the number, hence "1 участников".
        QTest::newRow("group with one member") << OptionalContact(group({u"alice"_s})) << QString()
                                               << unset << false << u"1 участников"_s << false;
        // The member count wins over both `about` and the online presence of bob, although he is
        // one of the members.
        QTest::newRow("group members counted")
            << OptionalContact(group({u"alice"_s, u"bob"_s, u"carol"_s}, u"о нас"_s)) << u"bob"_s
            << OptionalFlag(true) << false << u"3 участников"_s << false;
        QTest::newRow("group without members: about")
            << OptionalContact(group({}, u"о нас"_s)) << QString() << unset << false << u"о нас"_s
            << false;
    }
    void subtitle() {
        QFETCH(OptionalContact, row);
        QFETCH(QString, presenceUserId);
        QFETCH(OptionalFlag, presenceOnline);
        QFETCH(bool, botReplyPending);
        const HeaderPresence presence{presenceUserId, presenceOnline, botReplyPending};
        // QTEST compares with the named column of the current row and leaves the function on a
        // mismatch, so the online check runs only once the text is right.
        QTEST(buildSubtitle(row, presence), "subtitle");
        QTEST(isContactOnline(row, presence), "online");
    }

    void initials_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initials");
        QTest::newRow("blank") << u"   "_s << u"ZK"_s;
        QTest::newRow("one word") << u"кот"_s << u"КО"_s;
        // Runs of spaces make no empty words, and words after the second are ignored: "синий" and
        // "морской" give "СМ".
        QTest::newRow("three words") << u" синий   морской кот"_s << u"СМ"_s;
        // An underscore does not split words, so a raw room id gives its first two letters.
        QTest::newRow("room id") << u"group_abc"_s << u"GR"_s;
        // The emoji is three code points joined into one visible character, five UTF-16 units in a
        // QString. Taking the first QChar would cut it apart, so initials have to be counted in
        // whole characters.
        QTest::newRow("emoji counts as one character") << u"👩‍💻 Dev"_s << u"👩‍💻D"_s;
        QTest::newRow("one letter") << u"a"_s << u"A"_s;
    }
    void initials() {
        QFETCH(QString, title);
        QTEST(buildInitials(title), "initials");
    }

    void dayDividerText_data() {
        QTest::addColumn<QString>("sentAt");
        QTest::addColumn<QString>("text");
        const QDate today(2024, 3, 20);
        QTest::newRow("today") << sentAtOn(today, 9) << u"сегодня"_s;
        // Only the current day has a word of its own; the day before is already written as a date.
        QTest::newRow("yesterday") << sentAtOn(today.addDays(-1), 23) << u"19 марта 2024"_s;
        QTest::newRow("january") << sentAtOn(QDate(2024, 1, 5), 12) << u"5 января 2024"_s;
        QTest::newRow("december of another year")
            << sentAtOn(QDate(2023, 12, 31), 12) << u"31 декабря 2023"_s;
        QTest::newRow("may") << sentAtOn(QDate(2024, 5, 1), 12) << u"1 мая 2024"_s;
        // A time that can't be parsed gives an empty text, not some default date.
        QTest::newRow("unreadable") << u"вчера"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void dayDividerText() {
        QFETCH(QString, sentAt);
        // The current day is an argument, so the expected texts don't depend on the clock of the
        // machine.
        QTEST(formatDayDivider(sentAt, QDate(2024, 3, 20)), "text");
    }

    void dayDividerShown_data() {
        QTest::addColumn<OptionalText>("previous");
        QTest::addColumn<QString>("sentAt");
        QTest::addColumn<bool>("shown");
        const QDate day(2024, 3, 20);
        QTest::newRow("oldest loaded") << OptionalText() << sentAtOn(day, 9) << true;
        // The calendar day decides, not the time between: 01:30 and 23:30 are 22 hours apart and
        // share a day, while 23:30 and 00:30 in the next case are one hour apart and need a
        // divider.
        QTest::newRow("same local day")
            << OptionalText(sentAtOn(day, 1)) << sentAtOn(day, 23) << false;
        QTest::newRow("next day") << OptionalText(sentAtOn(day, 23)) << sentAtOn(day.addDays(1), 0)
                                  << true;
        QTest::newRow("previous unreadable") << OptionalText(u"x"_s) << sentAtOn(day, 9) << true;
        // An unreadable time of its own hides the divider only when there is an earlier message;
        // the oldest loaded message gets one whatever its time, as the next case shows.
        QTest::newRow("own time unreadable") << OptionalText(sentAtOn(day, 9)) << u"x"_s << false;
        QTest::newRow("unreadable and oldest") << OptionalText() << u"x"_s << true;
    }
    void dayDividerShown() {
        QFETCH(OptionalText, previous);
        QFETCH(QString, sentAt);
        QTEST(shouldShowDayDivider(previous, sentAt), "shown");
    }

    void copyable_data() {
        QTest::addColumn<ChatMessage>("message");
        QTest::addColumn<QString>("copied");
        QTest::newRow("text trimmed") << message(u"text"_s, u"  привет \n"_s) << u"привет"_s;
        QTest::newRow("empty text") << message(u"text"_s, u"   "_s) << QString();
        ChatMessage forward = message(u"forward"_s, u" мой текст "_s);
        forward.forwardOf = MessageReference{.messageId = u"m1"_s, .ciphertext = u" оригинал "_s};
        // Both parts are trimmed before they are joined by one line break. When the own text is
        // empty, as in the next case, no trailing break may remain.
        QTest::newRow("forward: quoted text first") << forward << u"оригинал\nмой текст"_s;
        ChatMessage bareForward = message(u"forward"_s, QString());
        bareForward.forwardOf = MessageReference{.messageId = u"m1"_s, .ciphertext = u"оригинал"_s};
        QTest::newRow("forward without own text") << bareForward << u"оригинал"_s;
        ChatMessage quotedOnly = message(u"text"_s, u"ответ"_s);
        quotedOnly.forwardOf = MessageReference{.messageId = u"m1"_s, .ciphertext = u"оригинал"_s};
        // The kind decides, not the presence of `forwardOf`: a "text" message that carries a
        // reference copies just its own words.
        QTest::newRow("forward of another kind is its text") << quotedOnly << u"ответ"_s;
        MessageAttachment uploaded;
        uploaded.fileName = u"report.pdf"_s;
        uploaded.url = u"/media/f1/report.pdf"_s;
        // The payload is an encoded list in `ciphertext`, which must never be copied raw. The
        // address comes before the file name, and the name serves only when there is no address.
        QTest::newRow("attachment: its address")
            << message(u"file"_s, MessageAttachment::encodePayload({uploaded}))
            << u"/media/f1/report.pdf"_s;
        MessageAttachment unnamed;
        unnamed.fileName = u"photo.jpg"_s;
        QTest::newRow("attachment without address: its name")
            << message(u"file"_s, MessageAttachment::encodePayload({unnamed})) << u"photo.jpg"_s;
        QTest::newRow("deleted") << message(u"deleted"_s, QString()) << QString();
    }
    void copyable() {
        QFETCH(ChatMessage, message);
        QTEST(copyableText(message), "copied");
    }

    void invitationLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<OptionalText>("roomId");
        QTest::newRow("query") << u"http://zelk.example:8787/?joinGroup=group_1"_s
                               << OptionalText(u"group_1"_s);
        // The host is compared without regard to case, and the id is trimmed after decoding:
        // "%20group%201%20" becomes " group 1 " and then "group 1".
        QTest::newRow("query trimmed and decoded")
            << u"  https://ZELK.example/?joinGroup=%20group%201%20 "_s
            << OptionalText(u"group 1"_s);
        QTest::newRow("www subdomain")
            << u"https://www.zelk.example/?joinGroup=g2"_s << OptionalText(u"g2"_s);
        // The encoded slash belongs to the id. Decoding the path before splitting it would turn
        // one segment into two and lose "group/3".
        QTest::newRow("path") << u"https://zelk.example/join-group/group%2F3"_s
                              << OptionalText(u"group/3"_s);
        QTest::newRow("empty query falls back to the path")
            << u"https://zelk.example/join-group/g4?joinGroup="_s << OptionalText(u"g4"_s);
        QTest::newRow("another host") << u"https://evil.example/?joinGroup=g1"_s << OptionalText();
        // This host ends with the letters of the service's host but is another domain. A plain
        // "ends with" test would accept it along with the www subdomain above.
        QTest::newRow("host only as a suffix")
            << u"https://notzelk.example/?joinGroup=g1"_s << OptionalText();
        QTest::newRow("profile link") << u"https://zelk.example/alice"_s << OptionalText();
        QTest::newRow("path without id") << u"https://zelk.example/join-group/"_s << OptionalText();
        // The segment is not empty until it is decoded and trimmed, so the check for a missing id
        // has to come after both.
        QTest::newRow("blank id") << u"https://zelk.example/join-group/%20"_s << OptionalText();
        QTest::newRow("not a link") << u"join-group/g1"_s << OptionalText();
        QTest::newRow("empty") << QString() << OptionalText();
    }
    void invitationLinks() {
        QFETCH(QString, link);
        QTEST(extractJoinGroupRoomId(link, service), "roomId");
    }
};

// The rules are plain functions over data, so a core application without a window system is
// enough.
QTEST_GUILESS_MAIN(ChatScreenRulesTest)
#include "tst_chatscreenrules.moc"
