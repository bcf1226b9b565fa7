/*
 * Checks the functions that turn one contact into what its inbox row shows: preview, time, badges,
 * delivery tick, row mark, initials, avatar colour and avatar link. Nearly each check is a pair of
 * slots: the one ending in _data fills a table, and Qt Test then runs its partner once per table
 * row, where QFETCH and QTEST read the columns by name. A column name must therefore match in both
 * slots. The slots share no state, so cases can be added independently.
 */
#include "core/inbox/ContactRowText.h"
#include "widgets/ContactAvatar.h"

#include <QDateTime>
#include <QTest>

using zelk::Contact;

// The texts, marks and avatar fall-backs of one inbox row.
class ContactRowTextTest : public QObject {
    Q_OBJECT

private slots:
    // The order of choice is the preview, then the about text, then the fixed word "Сообщение".
    // The hasAbout column tells an about text that was never set from one that is set but blank.
    void preview_data() {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("about");
        QTest::addColumn<bool>("hasAbout");
        QTest::addColumn<QString>("expected");
        QTest::newRow("preview trimmed") << "  Привет "
                                         << "О себе" << true << "Привет";
        // White space alone counts as no preview, so the about text is taken, and it is trimmed as
        // well.
        QTest::newRow("blank preview, about") << "   "
                                              << " О себе " << true << "О себе";
        QTest::newRow("nothing") << ""
                                 << "" << false << "Сообщение";
        QTest::newRow("blank about") << ""
                                     << "  " << true << "Сообщение";
    }
    void preview() {
        QFETCH(QString, preview);
        QFETCH(QString, about);
        QFETCH(bool, hasAbout);
        Contact contact;
        contact.lastMessagePreview = preview;
        if (hasAbout)
            contact.about = about;
        QTEST(zelk::contactPreview(contact), "expected");
    }

    void time_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("expected");
        const QDate today = QDate::currentDate();
        // Takes a local wall-clock time and writes it in UTC, so the formatter has to convert
        // back. 9:05 local must then show as "09:05" in whatever time zone the test runs.
        const auto localIso = [](const QDate& date, int hour, int minute) {
            return QDateTime(date, QTime(hour, minute), Qt::LocalTime)
                .toUTC()
                .toString(Qt::ISODateWithMs);
        };
        QTest::newRow("today with a leading zero") << localIso(today, 9, 5) << "09:05";
        QTest::newRow("today late") << localIso(today, 23, 59) << "23:59";
        // The calendar day decides, not the hours passed: 23:59 of the day before is "Вчера" even
        // when that was minutes ago.
        QTest::newRow("yesterday") << localIso(today.addDays(-1), 23, 59) << "Вчера";
        const QDate yearAgo = today.addYears(-1);
        const QStringList weekdays = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
        // Any older date shows just its weekday, however long ago. dayOfWeek() runs from 1 for
        // Monday to 7 for Sunday, hence the minus one for the list index.
        QTest::newRow("a year ago")
            << localIso(yearAgo, 12, 0) << weekdays.at(yearAgo.dayOfWeek() - 1);
        // A date ahead of today gets a weekday too, not a clock time.
        QTest::newRow("tomorrow is a weekday")
            << localIso(today.addDays(1), 12, 0) << weekdays.at(today.addDays(1).dayOfWeek() - 1);
        QTest::newRow("empty") << ""
                               << "";
        // Text that does not parse as a date gives an empty string, the same as no date.
        QTest::newRow("garbage") << "вчера"
                                 << "";
    }
    void time() {
        QFETCH(QString, iso);
        QTEST(zelk::formatContactTime(iso, QDate::currentDate()), "expected");
    }

    void weekdaysAreMondayFirst() {
        // 2026-03-02 is a Monday; "today" a week later keeps every day of the week "old".
        const QDate today(2026, 3, 15);
        // The last day taken, the 8th, is seven days before the 15th, so none of them is today or
        // yesterday, which would show a time or "Вчера" instead. The ISO text of a local time
        // carries no offset, unlike the UTC form in time_data.
        QStringList names;
        for (int day = 2; day <= 8; ++day)
            names << zelk::formatContactTime(
                QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::LocalTime).toString(Qt::ISODate),
                today);
        QCOMPARE(names, (QStringList{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"}));
    }

    // The two badges differ at both ends. The unread text is cut off above 9 and the bell text
    // above 99, and for zero the unread text is "0" while the bell text is empty.
    void badges_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("unread");
        QTest::addColumn<QString>("bell");
        QTest::newRow("0") << 0 << "0"
                           << "";
        QTest::newRow("1") << 1 << "1"
                           << "1";
        QTest::newRow("9") << 9 << "9"
                           << "9";
        QTest::newRow("10") << 10 << "9+"
                            << "10";
        QTest::newRow("99") << 99 << "9+"
                            << "99";
        QTest::newRow("100") << 100 << "9+"
                             << "99+";
    }
    void badges() {
        QFETCH(int, count);
        QTEST(zelk::unreadBadgeText(count), "unread");
        QTEST(zelk::notificationBadgeText(count), "bell");
    }

    // Two statuses give a double tick, and of these only "displayed" is accented.
    void deliveryTick_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("isDouble");
        QTest::addColumn<bool>("isAccent");
        QTest::newRow("sent") << "sent"
                              << "sent" << false << false;
        QTest::newRow("pending") << "pending"
                                 << "sent" << false << false;
        // A status the function does not know is shown as "sent", so the row claims no more than
        // that.
        QTest::newRow("unknown") << "delivered"
                                 << "sent" << false << false;
        QTest::newRow("received") << "received"
                                  << "received" << true << false;
        QTest::newRow("displayed") << "displayed"
                                   << "displayed" << true << true;
    }
    void deliveryTick() {
        QFETCH(QString, status);
        const zelk::DeliveryTick tick = zelk::deliveryTickFor(status);
        QTEST(tick.status, "shown");
        QTEST(tick.isDouble, "isDouble");
        QTEST(tick.isAccent, "isAccent");
    }

    void rowMark_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("me");
        QTest::addColumn<int>("expected");
        // The unread badge comes first, even when the last message is the user's own.
        QTest::newRow("unread wins over own message") << 2 << "me"
                                                      << "me" << int(zelk::RowMark::UnreadBadge);
        QTest::newRow("own message") << 0 << "me"
                                     << "me" << int(zelk::RowMark::DeliveryTick);
        QTest::newRow("other's message") << 0 << "bob"
                                         << "me" << int(zelk::RowMark::None);
        // Both ids are empty and so equal, but an empty id must not pass for the user's own
        // message.
        QTest::newRow("signed out, no sender") << 0 << ""
                                               << "" << int(zelk::RowMark::None);
    }
    void rowMark() {
        QFETCH(int, unread);
        QFETCH(QString, sender);
        QFETCH(QString, me);
        Contact contact;
        contact.unreadCount = unread;
        contact.lastMessageSenderId = sender;
        QTEST(int(zelk::rowMarkFor(contact, me)), "expected");
    }

    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one word") << "кот"
                                  << "КО";
        QTest::newRow("three words") << "белый серый кот"
                                     << "БС";
        QTest::newRow("runs of white space") << "  анна \t\n  петрова "
                                             << "АП";
        QTest::newRow("empty") << ""
                               << "??";
        QTest::newRow("blank") << " \t "
                               << "??";
        QTest::newRow("one letter") << "я"
                                    << "Я";
        // The family is several code points joined into one visible character. Cutting by QChar
        // would tear it apart, so it must come through whole, followed by X.
        QTest::newRow("emoji counts as one") << "👩‍👩‍👧x"
                                             << "👩‍👩‍👧X";
        // The letter e and its combining accent are two code points but one character, so the
        // second initial is v, not the accent.
        QTest::newRow("accent counts as one") << "e\u0301va"
                                              << "E\u0301V";
        QTest::newRow("emoji words") << "🐱 кот"
                                     << "🐱К";
    }
    void initials() {
        QFETCH(QString, name);
        QTEST(zelk::initials(name), "expected");
    }

    // The row names spell out the rule: the character codes are added up and the remainder by 8
    // picks the colour. "AB" is 65 + 66 = 131, which leaves 3. An empty seed adds up to 0 and so
    // shares its colour with "h".
    void avatarColor_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("empty") << "" << QRgb(0xFFC95D25);
        QTest::newRow("A = 65, 65 % 8 = 1") << "A" << QRgb(0xFF587BC7);
        QTest::newRow("AB = 131, % 8 = 3") << "AB" << QRgb(0xFF2E8F64);
        QTest::newRow("h = 104, % 8 = 0") << "h" << QRgb(0xFFC95D25);
        QTest::newRow("я = 1103, % 8 = 7") << "я" << QRgb(0xFF8D6A34);
    }
    void avatarColor() {
        QFETCH(QString, seed);
        QFETCH(QRgb, expected);
        QCOMPARE(zelk::avatarColor(seed).rgba(), expected);
    }

    // Links are trimmed, and those with http or https stay as they are. Other links are put at the
    // root of the server.
    void avatarUrl_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "  "
                               << "";
        QTest::newRow("https unchanged") << " https://cdn.example/a.png "
                                         << "https://cdn.example/a.png";
        QTest::newRow("http unchanged") << "http://x/a.png"
                                        << "http://x/a.png";
        QTest::newRow("absolute path") << "/media/a.png"
                                       << "http://127.0.0.1:8787/media/a.png";
        QTest::newRow("relative path") << "media/a.png"
                                       << "http://127.0.0.1:8787/media/a.png";
    }
    void avatarUrl() {
        QFETCH(QString, link);
        // The base has a path and a query on purpose: neither may reach the result. Plain relative
        // URL resolution would put "media/a.png" under /api/, not at the root as expected here.
        QTEST(
            zelk::resolveAvatarUrl(link, QUrl(QStringLiteral("http://127.0.0.1:8787/api/v2?x=1"))),
            "expected");
    }
};

QTEST_GUILESS_MAIN(ContactRowTextTest)
#include "tst_contactrowtext.moc"
