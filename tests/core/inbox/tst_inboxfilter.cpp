/*
 * Checks filterContacts, which narrows and orders a contact list according to an InboxFilter built
 * from a mode, a tab and a search text. One table-driven test runs a fixed mixed inbox through it
 * and compares the room ids that come out, in order, so each row checks selection and sorting
 * together. Inbox mode sorts by time and respects the tab, while the forward picker and the share
 * target keep the list order and ignore the tab. A separate test covers contacts with equal times.
 */
#include "core/inbox/InboxFilter.h"

#include <QTest>

using zelk::Contact;
using zelk::InboxFilter;
using zelk::InboxMode;
using zelk::InboxTab;

namespace {
// The optional about text comes before the optional user id, so a contact with only a user id has
// to pass std::nullopt for about, as d3 does.
Contact contact(const QString& roomId, const QString& kind, const QString& label, const QString& at,
                const QString& preview = {}, std::optional<QString> about = std::nullopt,
                std::optional<QString> userId = std::nullopt) {
    Contact c;
    c.userId = userId;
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
    // Several entries exist for one edge case. g2 carries a +03:00 offset, so its 12:00 is 09:00
    // UTC; d2 has no time and d3 an unreadable one. The room whose id is a single space is shown
    // by the inbox and the share target but dropped by the forward picker; d4 has no label, so
    // only the share target drops it.
    return {
        contact("d1", "direct", "Алиса", "2026-03-01T10:00:00.000Z", "Привет, как дела?"),
        contact("w1", "wall", "Моя стена", "2026-03-05T10:00:00.000Z", "Пост"),
        contact("g1", "group", "Походы", "2026-03-04T10:00:00.000Z", "Собираемся в СУББОТУ",
                QStringLiteral("Горы и реки")),
        contact("d2", "direct", "Bob", "", "", QStringLiteral("Designer")),
        contact("x1", "channel", "Новости", "2026-03-03T10:00:00.000Z", "Release notes"),
        contact("d3", "direct", "Борис", "not a date", "Пока", std::nullopt,
                QStringLiteral("boris_k")),
        contact("g2", "group", "Работа", "2026-03-02T12:00:00+03:00", "Созвон"),
        contact(" ", "direct", "Без комнаты", "2026-03-06T10:00:00.000Z"),
        contact("d4", "direct", "", "2026-03-07T10:00:00.000Z"),
    };
}

// Keeps the order of the contacts, so comparing the result with an expected list checks the
// sorting as well as the selection.
QStringList roomIds(const QList<Contact>& contacts) {
    QStringList ids;
    for (const Contact& c : contacts)
        ids << c.roomId;
    return ids;
}
} // namespace

class InboxFilterTest : public QObject {
    Q_OBJECT

private slots:
    void filtersAndSorts_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");

        // Newest first; walls never; unreadable times sort last in list order.
        QTest::newRow("all") << int(InboxMode::Inbox) << int(InboxTab::All) << ""
                             << QStringList{"d4", " ", "g1", "x1", "g2", "d1", "d2", "d3"};
        // x1 is a channel, neither direct nor group, and still belongs to this tab: it takes
        // whatever is not a group or a wall.
        QTest::newRow("contacts keep unknown kinds")
            << int(InboxMode::Inbox) << int(InboxTab::Contacts) << ""
            << QStringList{"d4", " ", "x1", "d1", "d2", "d3"};
        QTest::newRow("groups") << int(InboxMode::Inbox) << int(InboxTab::Groups) << ""
                                << QStringList{"g1", "g2"};
        // Three spaces must give the same rows as the empty search above, so the text is trimmed
        // before it is judged empty.
        QTest::newRow("blank search is no search")
            << int(InboxMode::Inbox) << int(InboxTab::Groups) << "   " << QStringList{"g1", "g2"};
        // The trimmed "суббот" has to match "СУББОТУ" in the preview of g1, which needs case
        // folding beyond ASCII.
        QTest::newRow("cyrillic, any case, in the preview")
            << int(InboxMode::Inbox) << int(InboxTab::All) << "  суббот " << QStringList{"g1"};
        // Matches the label "Борис"; the user id of d3 is in Latin letters and cannot be the
        // reason for the hit.
        QTest::newRow("cyrillic name")
            << int(InboxMode::Inbox) << int(InboxTab::All) << "БОР" << QStringList{"d3"};
        QTest::newRow("about text")
            << int(InboxMode::Inbox) << int(InboxTab::All) << "design" << QStringList{"d2"};
        QTest::newRow("latin preview")
            << int(InboxMode::Inbox) << int(InboxTab::Contacts) << "RELEASE" << QStringList{"x1"};
        // Only w1 has this word, in its label, and walls are dropped in inbox mode even when the
        // search would match them.
        QTest::newRow("walls are not searched")
            << int(InboxMode::Inbox) << int(InboxTab::All) << "стена" << QStringList{};
        // d1 has "Привет" in its preview but is a direct room, so the groups tab leaves nothing.
        QTest::newRow("search limited to the tab")
            << int(InboxMode::Inbox) << int(InboxTab::Groups) << "привет" << QStringList{};
        // The query may span name and preview, joined by one space.
        QTest::newRow("across name and preview")
            << int(InboxMode::Inbox) << int(InboxTab::All) << "алиса привет" << QStringList{"d1"};
        // Every room with a non-blank id, walls included, in the inbox's order; no tabs.
        QTest::newRow("forward picker")
            << int(InboxMode::ForwardPicker) << int(InboxTab::Groups) << ""
            << QStringList{"d1", "w1", "g1", "d2", "x1", "d3", "g2", "d4"};
        // d1 is a direct room and is found although the groups tab is passed, which shows that
        // this mode ignores the tab.
        QTest::newRow("forward picker searched by name")
            << int(InboxMode::ForwardPicker) << int(InboxTab::Groups) << "алиса"
            << QStringList{"d1"};
        // Rooms with an id and a name, in the inbox's order, searched by name or user id.
        QTest::newRow("share target") << int(InboxMode::ShareTarget) << int(InboxTab::Groups) << ""
                                      << QStringList{"d1", "w1", "g1", "d2", "x1", "d3", "g2", " "};
        // The label of d3 is Cyrillic, so this can match only through the user id "boris_k".
        QTest::newRow("share target by user id")
            << int(InboxMode::ShareTarget) << int(InboxTab::All) << "BORIS_" << QStringList{"d3"};
        // The same word is in the preview of d1, which an inbox search would find.
        QTest::newRow("share target ignores previews")
            << int(InboxMode::ShareTarget) << int(InboxTab::All) << "привет" << QStringList{};
    }

    void filtersAndSorts() {
        QFETCH(int, mode);
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        const InboxFilter filter = InboxFilter::of(InboxMode(mode), InboxTab(tab), search);
        QCOMPARE(roomIds(zelk::filterContacts(inbox(), filter)), expected);
    }

    // Sorting by time must be stable: three contacts with one timestamp come out as a, b, c, the
    // order they went in.
    void equalTimesKeepTheirOrder() {
        const QString at = QStringLiteral("2026-03-01T10:00:00.000Z");
        const QList<Contact> contacts = {contact("a", "direct", "A", at),
                                         contact("b", "direct", "B", at),
                                         contact("c", "direct", "C", at)};
        const InboxFilter filter = InboxFilter::of(InboxMode::Inbox, InboxTab::All, {});
        QCOMPARE(roomIds(zelk::filterContacts(contacts, filter)), (QStringList{"a", "b", "c"}));
    }
};

QTEST_GUILESS_MAIN(InboxFilterTest)
#include "tst_inboxfilter.moc"
