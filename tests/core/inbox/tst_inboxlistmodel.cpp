// The inbox list model: each change of the inbox is the smallest model change, the same
// whether it comes as the one changed row or as a new list; each mode shows its own rows.
#include "core/inbox/InboxListModel.h"

#include "core/inbox/ModelChangeLog.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

// Pads the hour to two digits, so at(9) gives "2026-01-01T09:00:00.000Z"; without the zero the
// text would not be a valid ISO time. Hours must stay within 0 to 23.
QString at(int hour) {
    return u"2026-01-01T%1:00:00.000Z"_s.arg(hour, 2, 10, QChar(u'0'));
}

// The label repeats the id, so each room starts with a name, and all rooms share the preview
// "привет", so a search for that word matches every room until a test changes one.
Contact room(const QString& roomId, const QString& kind, const QString& lastMessageAt) {
    Contact contact;
    contact.roomId = roomId;
    contact.kind = kind;
    contact.label = roomId;
    contact.lastMessageAt = lastMessageAt;
    contact.lastMessagePreview = u"привет"_s;
    return contact;
}

// Drawn in the inbox as c (12:00), g (11:00), a (10:00), b (10:00, after a in the list), d (no
// time); the wall w is never drawn there.
QList<Contact> inbox() {
    // Tests address these rooms by list index: 0 is a, 1 is b, 2 is c, 3 is d, 4 is g and 5 is w.
    // Reordering them breaks the source rows used below and the results for equal times.
    return {room(u"a"_s, u"direct"_s, at(10)), room(u"b"_s, u"direct"_s, at(10)),
            room(u"c"_s, u"direct"_s, at(12)), room(u"d"_s, u"direct"_s, QString()),
            room(u"g"_s, u"group"_s, at(11)),  room(u"w"_s, u"wall"_s, at(13))};
}

QStringList shownRooms(const InboxListModel& model) {
    return test::columnOf(model, InboxListModel::RoomIdRole);
}

// A model over no holder: rows come from setContacts.
struct DetachedModel {
    explicit DetachedModel(InboxListModel::Mode mode = InboxListModel::Inbox)
        : model(nullptr, nullptr, {}) {
        // The members are initialised before this body runs, so the tester is already attached and
        // watches the mode change too.
        model.setMode(mode);
    }
    InboxListModel model;
    // Declared after the model because it takes the model's address: it is built second and
    // destroyed first. In QtTest mode a broken model rule fails the running test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class InboxListModelTest : public QObject {
    Q_OBJECT
private slots:
    void eachStateIsTheSmallestChange_data() {
        QTest::addColumn<QList<Contact>>("next");
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<QString>("changes");

        // Setting an equal list again must emit no model signal at all.
        QTest::newRow("nothing changed") << inbox() << QStringList{"c", "g", "a", "b", "d"}
                                         << u"reset 0 insert 0 remove 0 move 0 update 0"_s;
        // a and b move from 10:00 to 11:00 and now tie with g. Their list indexes 0 and 1 come
        // before g at 4, so both pass it: c, g, a, b, d becomes c, a, b, g, d, with two moves and
        // two updates.
        QList<Contact> tie = inbox();
        tie[0].lastMessageAt = at(11);
        tie[1].lastMessageAt = at(11);
        QTest::newRow("two rows, ties keep the list order")
            << tie << QStringList{"c", "a", "b", "g", "d"}
            << u"reset 0 insert 0 remove 0 move 2 update 2"_s;
        // e goes in at index 1 with the same time as g, which now has index 5, so it is drawn
        // above g. Index 0 is still a after the insertion; its unread count does not affect the
        // order, so that row is updated in place.
        QList<Contact> added = inbox();
        added.insert(1, room(u"e"_s, u"direct"_s, at(11)));
        added[0].unreadCount = 3;
        QTest::newRow("a new room and a changed one")
            << added << QStringList{"c", "e", "g", "a", "b", "d"}
            << u"reset 0 insert 1 remove 0 move 0 update 1"_s;
        // Index 2 is c, the top row of the view, so one removal is enough and the other rows stay
        // untouched.
        QList<Contact> removed = inbox();
        removed.removeAt(2);
        QTest::newRow("a room gone") << removed << QStringList{"g", "a", "b", "d"}
                                     << u"reset 0 insert 0 remove 1 move 0 update 0"_s;
        // No room is shared with the previous list, and the model is expected to reset instead of
        // removing and inserting row by row. y is an hour newer than x, so it comes first.
        QTest::newRow("another list")
            << QList<Contact>{room(u"x"_s, u"direct"_s, at(1)), room(u"y"_s, u"direct"_s, at(2))}
            << QStringList{"y", "x"} << u"reset 1 insert 0 remove 0 move 0 update 0"_s;
        // An empty list also counts as a reset, not as five removals.
        QTest::newRow("emptied") << QList<Contact>{} << QStringList{}
                                 << u"reset 1 insert 0 remove 0 move 0 update 0"_s;
    }
    void eachStateIsTheSmallestChange() {
        QFETCH(QList<Contact>, next);
        QFETCH(QStringList, rooms);
        QFETCH(QString, changes);
        DetachedModel rows;
        rows.model.setContacts(inbox());

        // Created only after the first list is set, so the summary counts just the signals of the
        // second setContacts.
        test::ModelChangeLog log(rows.model);
        rows.model.setContacts(next);
        QCOMPARE(shownRooms(rows.model), rooms);
        QCOMPARE(log.summary(), changes);
        // Matching ids would not reveal a row that still holds the old contact, so each shown
        // contact must also equal one from the new list.
        for (int viewRow = 0; viewRow < rows.model.rowCount(); ++viewRow)
            QVERIFY(next.contains(rows.model.contactAt(viewRow)));
    }

    // sourceRow is an index into the list from inbox(), not a row of the sorted view: source row 3
    // is d, which is drawn last.
    void oneChangedRoomIsOneRowChange_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("sourceRow");
        QTest::addColumn<QString>("lastMessageAt");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<QString>("changes");

        // b keeps its time, so its place stays the same and only its data changes.
        QTest::newRow("preview only")
            << "" << 1 << at(10) << "новое" << QStringList{"c", "g", "a", "b", "d"}
            << "reset 0 insert 0 remove 0 move 0 update 1";
        QTest::newRow("last row gets the newest message")
            << "" << 3 << at(14) << "новое" << QStringList{"d", "c", "g", "a", "b"}
            << "reset 0 insert 0 remove 0 move 1 update 1";
        // At 9:00 c falls below a and b at 10:00 but stays above d, because a room without a time
        // sorts last.
        QTest::newRow("top row goes down")
            << "" << 2 << at(9) << "старое" << QStringList{"g", "a", "b", "c", "d"}
            << "reset 0 insert 0 remove 0 move 1 update 1";
        // b reaches 12:00 and ties with c. Its list index 1 is lower than c's 2, so it goes above
        // c to the top.
        QTest::newRow("equal times keep the list order")
            << "" << 1 << at(12) << "новое" << QStringList{"b", "c", "g", "a", "d"}
            << "reset 0 insert 0 remove 0 move 1 update 1";
        // Every preview starts as "привет", so the view is empty under this search. The new
        // preview makes a match, which is one insertion with no separate update.
        QTest::newRow("starts matching the search")
            << "нов" << 0 << at(10) << "новое" << QStringList{"a"}
            << "reset 0 insert 1 remove 0 move 0 update 0";
        // The new time of 15:00 would put b on top, but its preview no longer matches, so the row
        // is removed without first being moved.
        QTest::newRow("stops matching the search")
            << "привет" << 1 << at(15) << "пока" << QStringList{"c", "g", "a", "d"}
            << "reset 0 insert 0 remove 1 move 0 update 0";
        // The wall gets the newest time of all, yet inbox mode filters it out, so no signal may be
        // emitted.
        QTest::newRow("a wall stays hidden")
            << "" << 5 << at(20) << "новое" << QStringList{"c", "g", "a", "b", "d"}
            << "reset 0 insert 0 remove 0 move 0 update 0";
    }
    void oneChangedRoomIsOneRowChange() {
        QFETCH(QString, search);
        QFETCH(int, sourceRow);
        QFETCH(QString, lastMessageAt);
        QFETCH(QString, preview);
        QFETCH(QStringList, rooms);
        QFETCH(QString, changes);

        // The one changed row named, and the same state as a whole new list.
        for (const bool named : {true, false}) {
            // Both passes start from a fresh model and list, so the second one does not inherit
            // the change made by the first.
            DetachedModel rows;
            QList<Contact> contacts = inbox();
            rows.model.setContacts(contacts);
            // Set before the log is created, so the filtering by the search text is not counted
            // among the changes.
            rows.model.setSearchText(search);

            test::ModelChangeLog log(rows.model);
            contacts[sourceRow] =
                contacts.at(sourceRow).copyWith({.lastMessagePreview = preview,
                                                 .lastMessageAt = lastMessageAt,
                                                 .lastMessageSenderId = u"bob"_s});
            // updateContact takes the whole new list plus the index of the changed row. It must
            // return true here, even for the wall, whose change leaves the view as it was.
            if (named)
                QVERIFY(rows.model.updateContact(contacts, sourceRow));
            else
                rows.model.setContacts(contacts);
            QCOMPARE(shownRooms(rows.model), rooms);
            QCOMPARE(log.summary(), changes);
            for (int viewRow = 0; viewRow < rows.model.rowCount(); ++viewRow)
                QVERIFY(contacts.contains(rows.model.contactAt(viewRow)));
        }
    }

    // updateContact is meant for a list that holds the same rooms as before. It refuses anything
    // else by returning false, and the shown rows must then be unchanged.
    void aListWithOtherRoomsIsNotTakenAsOneRow() {
        DetachedModel rows;
        rows.model.setContacts(inbox());
        QList<Contact> other = inbox();
        // The length is the same, but index 2 now holds x instead of c, so the row is a different
        // room and not a changed one.
        other[2].roomId = u"x"_s;
        QVERIFY(!rows.model.updateContact(other, 2));
        // Dropping the first room leaves five of six, so the indexes no longer line up with the
        // list the model holds.
        QVERIFY(!rows.model.updateContact(inbox().mid(1), 0));
        QCOMPARE(shownRooms(rows.model), (QStringList{"c", "g", "a", "b", "d"}));
    }

    void severalMovesLandWhereTheyBelong() {
        DetachedModel rows;
        QList<Contact> contacts;
        for (int hour = 0; hour < 10; ++hour)
            contacts << room(u"r%1"_s.arg(hour), u"direct"_s, at(hour));
        rows.model.setContacts(contacts);

        // Several rooms change at once, each becoming the newest in turn.
        contacts[2].lastMessageAt = at(20);
        contacts[5].lastMessageAt = at(21);
        // r9 falls to 1:00, the time of r1. r1 is earlier in the list, so r9 lands just below it
        // and above r0.
        contacts[9].lastMessageAt = at(1);
        rows.model.setContacts(contacts);
        QCOMPARE(shownRooms(rows.model),
                 (QStringList{"r5", "r2", "r8", "r7", "r6", "r4", "r3", "r1", "r9", "r0"}));
        // The moved row must carry its new data as well: the top row is r5 with its time of 21:00.
        QCOMPARE(rows.model.contactAt(0).lastMessageAt, at(21));
    }

    void inputsFilterTheSortedRows_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rooms");
        // The search is trimmed and ignores case. "ан" is found in "Иван" (c), in the about text
        // "Команда Анны" (g) and in "Анна" (a), and the rows keep the time order 12, 11, 10.
        QTest::newRow("inbox, a name or an about text")
            << int(InboxListModel::Inbox) << int(InboxListModel::AllTab) << " АН"
            << QStringList{"c", "g", "a"};
        QTest::newRow("inbox, groups")
            << int(InboxListModel::Inbox) << int(InboxListModel::GroupsTab) << "ан"
            << QStringList{"g"};
        // d has had its name cleared by the test body and is still listed; only the share target
        // requires a name.
        QTest::newRow("inbox, contacts")
            << int(InboxListModel::Inbox) << int(InboxListModel::ContactsTab) << ""
            << QStringList{"c", "a", "b", "d"};
        // Every room with an id, walls included, in the inbox's order; the tab unused.
        QTest::newRow("forward picker")
            << int(InboxListModel::ForwardPicker) << int(InboxListModel::GroupsTab) << ""
            << QStringList{"a", "b", "c", "d", "g", "w"};
        QTest::newRow("forward picker, searched")
            << int(InboxListModel::ForwardPicker) << int(InboxListModel::GroupsTab) << "zzz"
            << QStringList{};
        // Named rooms in the inbox's order, searched by name or user id only.
        QTest::newRow("share target, by name")
            << int(InboxListModel::ShareTarget) << int(InboxListModel::GroupsTab) << "ан"
            << QStringList{"a", "c"};
        // Only c has a user id, and its label "Иван" cannot match Latin text.
        QTest::newRow("share target, by user id")
            << int(InboxListModel::ShareTarget) << int(InboxListModel::AllTab) << " IVAN-ID"
            << QStringList{"c"};
    }
    void inputsFilterTheSortedRows() {
        QFETCH(int, mode);
        QFETCH(int, tab);
        QFETCH(QString, search);
        QList<Contact> contacts = inbox();
        contacts[0].label = u"Анна"_s;
        contacts[2].label = u"Иван"_s;
        contacts[2].userId = u"ivan-id"_s;
        // This text makes g match "ан" in the inbox but not in the share target, which does not
        // search it.
        contacts[4].about = u"Команда Анны"_s;
        // Nameless: the share target leaves it out.
        contacts[3].label.clear();
        // The mode is fixed before the contacts arrive, while the tab and the search are set
        // afterwards, so those two setters must filter rows that are already loaded.
        DetachedModel rows{InboxListModel::Mode(mode)};
        rows.model.setContacts(contacts);
        rows.model.setTab(InboxListModel::Tab(tab));
        rows.model.setSearchText(search);
        // QTEST reads the expected value from the "rooms" column itself, so that column needs no
        // QFETCH.
        QTEST(shownRooms(rows.model), "rooms");
    }

    void forwardPickerSkipsBlankRoomIds() {
        DetachedModel rows(InboxListModel::ForwardPicker);
        QList<Contact> contacts = inbox();
        // Two spaces count as no id, so b disappears from this mode while it still occupies index
        // 1 of the list.
        contacts[1].roomId = u"  "_s;
        rows.model.setContacts(contacts);
        QCOMPARE(shownRooms(rows.model), (QStringList{"a", "c", "d", "g", "w"}));
        // A new message keeps the row where the inbox has it.
        contacts[4].lastMessageAt = at(23);
        // The index refers to the full list, blank room included: g is 4 there but row 3 of the
        // view. Its new time of 23:00 does not lift it, because this mode does not sort by time.
        QVERIFY(rows.model.updateContact(contacts, 4));
        QCOMPARE(shownRooms(rows.model), (QStringList{"a", "c", "d", "g", "w"}));
    }
};

QTEST_GUILESS_MAIN(InboxListModelTest)
#include "tst_inboxlistmodel.moc"
