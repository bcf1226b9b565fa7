/*
 * Checks filterContacts, which picks the contacts of a tab that match a search and sorts them by
 * their last message. One fixed inbox is run through a table of tabs and searches, and the results
 * are compared as lists of room ids, so that a wrong choice and a wrong order both fail. A
 * separate test covers contacts with equal times.
 */
#include "features/chats/ContactFilter.h"

#include <QTest>

using zelk::ChatsTab;
using zelk::Contact;

namespace {
// The time is passed as plain text so that a row can carry an empty or unreadable one. about stays
// unset unless given, which is different from an empty text.
Contact contact(const QString& roomId, const QString& kind, const QString& label, const QString& at,
                const QString& preview = {}, std::optional<QString> about = std::nullopt) {
    Contact c;
    c.roomId = roomId;
    c.kind = kind;
    c.label = label;
    c.lastMessageAt = at;
    c.lastMessagePreview = preview;
    c.about = about;
    return c;
}

// A small inbox of every kind, deliberately out of time order.
QList<Contact> inbox() {
    // Without the wall, the readable times give g1, x1, g2, d1. The time of g2 has an offset and
    // means 09:00 UTC on 2 March, still later than d1 on 1 March. d2 and d3 have no usable time
    // and follow in list order.
    return {
        contact("d1", "direct", "Алиса", "2026-03-01T10:00:00.000Z", "Привет, как дела?"),
        contact("w1", "wall", "Моя стена", "2026-03-05T10:00:00.000Z", "Пост"),
        contact("g1", "group", "Походы", "2026-03-04T10:00:00.000Z", "Собираемся в СУББОТУ",
                QStringLiteral("Горы и реки")),
        contact("d2", "direct", "Bob", "", "", QStringLiteral("Designer")),
        contact("x1", "channel", "Новости", "2026-03-03T10:00:00.000Z", "Release notes"),
        contact("d3", "direct", "Борис", "not a date", "Пока"),
        contact("g2", "group", "Работа", "2026-03-02T12:00:00+03:00", "Созвон"),
    };
}

QStringList roomIds(const QList<Contact>& contacts) {
    QStringList ids;
    for (const Contact& c : contacts)
        ids << c.roomId;
    return ids;
}
} // namespace

class ContactFilterTest : public QObject {
    Q_OBJECT

private slots:
    void filtersAndSorts_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");

        // Newest first; walls never; unreadable times sort last in list order.
        QTest::newRow("all") << int(ChatsTab::All) << ""
                             << QStringList{"g1", "x1", "g2", "d1", "d2", "d3"};
        // The tab leaves out groups and walls instead of picking "direct", so the channel x1 stays
        // in it.
        QTest::newRow("contacts keep unknown kinds")
            << int(ChatsTab::Contacts) << "" << QStringList{"x1", "d1", "d2", "d3"};
        QTest::newRow("groups") << int(ChatsTab::Groups) << "" << QStringList{"g1", "g2"};
        QTest::newRow("blank search is no search")
            << int(ChatsTab::Groups) << "   " << QStringList{"g1", "g2"};
        // The spaces around the query are dropped and case is ignored beyond ASCII: "суббот" is
        // found inside "СУББОТУ" in the preview of g1.
        QTest::newRow("cyrillic, any case, in the preview")
            << int(ChatsTab::All) << "  суббот " << QStringList{"g1"};
        QTest::newRow("cyrillic name") << int(ChatsTab::All) << "БОР" << QStringList{"d3"};
        QTest::newRow("about text") << int(ChatsTab::All) << "design" << QStringList{"d2"};
        QTest::newRow("latin preview") << int(ChatsTab::Contacts) << "RELEASE" << QStringList{"x1"};
        QTest::newRow("walls are not searched") << int(ChatsTab::All) << "стена" << QStringList{};
        // "привет" occurs only in the preview of d1, a direct chat, so the groups tab finds
        // nothing.
        QTest::newRow("search limited to the tab")
            << int(ChatsTab::Groups) << "привет" << QStringList{};
        // The query may span name and preview, joined by one space.
        QTest::newRow("across name and preview")
            << int(ChatsTab::All) << "алиса привет" << QStringList{"d1"};
    }

    void filtersAndSorts() {
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // The tab travels through the table as an int and is turned back into the enum here.
        QCOMPARE(roomIds(zelk::filterContacts(inbox(), ChatsTab(tab), search)), expected);
    }

    // Needs a stable sort: with three equal times, any other order than a, b, c would make rows
    // swap places for no visible reason.
    void equalTimesKeepTheirOrder() {
        const QString at = QStringLiteral("2026-03-01T10:00:00.000Z");
        const QList<Contact> contacts = {contact("a", "direct", "A", at),
                                         contact("b", "direct", "B", at),
                                         contact("c", "direct", "C", at)};
        QCOMPARE(roomIds(zelk::filterContacts(contacts, ChatsTab::All, {})),
                 (QStringList{"a", "b", "c"}));
    }
};

QTEST_GUILESS_MAIN(ContactFilterTest)
#include "tst_contactfilter.moc"
