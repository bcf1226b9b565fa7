// The inbox screen's rows when one room changes: the row is updated, moved, inserted or
// removed on its own, the same whether the change comes as the changed row or as a new list.
#include "features/chats/ChatsListModel.h"

#include "core/inbox/ModelChangeLog.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

QString at(int hour) {
    // The hour is padded to two digits, so at(9) gives "2026-01-01T09:00:00.000Z".
    return u"2026-01-01T%1:00:00.000Z"_s.arg(hour, 2, 10, QChar(u'0'));
}

// The label is the Latin room id, so a Cyrillic search finds a room made here by its preview until
// a test sets other texts.
Contact room(const QString& roomId, const QString& kind, const QString& lastMessageAt) {
    Contact contact;
    contact.roomId = roomId;
    contact.kind = kind;
    contact.label = roomId;
    contact.lastMessageAt = lastMessageAt;
    contact.lastMessagePreview = u"привет"_s;
    return contact;
}

// Drawn as c (12:00), g (11:00), a (10:00), b (10:00, after a in the list), d (no time); the
// wall w is never drawn.
QList<Contact> inbox() {
    return {room(u"a"_s, u"direct"_s, at(10)), room(u"b"_s, u"direct"_s, at(10)),
            room(u"c"_s, u"direct"_s, at(12)), room(u"d"_s, u"direct"_s, QString()),
            room(u"g"_s, u"group"_s, at(11)),  room(u"w"_s, u"wall"_s, at(13))};
}

QStringList shownRooms(const ChatsListModel& model) {
    return test::columnOf(model, ChatsListModel::RoomIdRole);
}

} // namespace

class ChatsListModelTest : public QObject {
    Q_OBJECT
private slots:
    // The index column points into the list from inbox(), not at a drawn row: 2 is room c, which
    // is drawn first. The changes column is a ModelChangeLog summary.
    void oneChangedRoomIsOneRowChange_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("lastMessageAt");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<QString>("changes");

        QTest::newRow("preview only")
            << "" << 1 << at(10) << "новое" << QStringList{"c", "g", "a", "b", "d"}
            << "reset 0 insert 0 remove 0 move 0 update 1";
        // Room d had no time and was last; 14:00 is now the newest, so its one row moves to the
        // top and is updated.
        QTest::newRow("last row gets the newest message")
            << "" << 3 << at(14) << "новое" << QStringList{"d", "c", "g", "a", "b"}
            << "reset 0 insert 0 remove 0 move 1 update 1";
        // At 9:00 room c falls below a and b at 10:00 but stays above d, which has no time.
        QTest::newRow("top row goes down")
            << "" << 2 << at(9) << "старое" << QStringList{"g", "a", "b", "c", "d"}
            << "reset 0 insert 0 remove 0 move 1 update 1";
        // Rooms b and c now both have 12:00; b comes before c in the list (index 1 against 2), so
        // it is drawn first.
        QTest::newRow("equal times keep the list order")
            << "" << 1 << at(12) << "новое" << QStringList{"b", "c", "g", "a", "d"}
            << "reset 0 insert 0 remove 0 move 1 update 1";
        // The previews all start as "привет", so "нов" shows no rows until a's preview becomes
        // "новое". That makes one insert, with no update on top.
        QTest::newRow("starts matching the search")
            << "нов" << 0 << at(10) << "новое" << QStringList{"a"}
            << "reset 0 insert 1 remove 0 move 0 update 0";
        // 15:00 would take b to the top, but "пока" no longer contains the search, so the row is
        // removed without a move first.
        QTest::newRow("stops matching the search")
            << "привет" << 1 << at(15) << "пока" << QStringList{"c", "g", "a", "d"}
            << "reset 0 insert 0 remove 1 move 0 update 0";
        // Even with the newest time, 20:00, a room of kind wall must cause no signal at all.
        QTest::newRow("a wall stays hidden")
            << "" << 5 << at(20) << "новое" << QStringList{"c", "g", "a", "b", "d"}
            << "reset 0 insert 0 remove 0 move 0 update 0";
    }

    void oneChangedRoomIsOneRowChange() {
        QFETCH(QString, search);
        QFETCH(int, index);
        QFETCH(QString, lastMessageAt);
        QFETCH(QString, preview);
        QFETCH(QStringList, rooms);
        QFETCH(QString, changes);

        // The one changed row named, and the same state as a whole new list.
        for (const bool named : {true, false}) {
            ChatsListModel model;
            // Checks throughout the test that the model's signals agree with its rows, and reports
            // a mismatch as a test failure.
            QAbstractItemModelTester tester(&model,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            QList<Contact> contacts = inbox();
            model.setContacts(contacts);
            model.setFilter(ChatsTab::All, search);

            // Created after the list and filter are set, so their signals stay out of the summary.
            test::ModelChangeLog log(model);
            contacts[index] = contacts.at(index).copyWith({.lastMessagePreview = preview,
                                                           .lastMessageAt = lastMessageAt,
                                                           .lastMessageSenderId = u"bob"_s});
            if (named)
                QVERIFY(model.updateContact(contacts, index));
            else
                model.setContacts(contacts);
            QCOMPARE(shownRooms(model), rooms);
            QCOMPARE(log.summary(), changes);
            // Compares whole contacts, not just ids, so a row left with an old copy of the changed
            // contact would fail here.
            for (int row = 0; row < model.rowCount(); ++row)
                QVERIFY(contacts.contains(model.contactAt(row)));

            // The room's row is found where it went.
            const QString roomId = contacts.at(index).roomId;
            // Highlighting goes by room id, so it lands on the wrong row if the model's idea of
            // where the room sits was not updated by the move. When the room is hidden, no row may
            // be highlighted.
            model.setHighlighted(roomId, true);
            for (int row = 0; row < model.rowCount(); ++row) {
                QCOMPARE(model.data(model.index(row), ChatsListModel::HighlightedRole).toBool(),
                         shownRooms(model).at(row) == roomId);
            }
        }
    }

    void aListWithOtherRoomsIsNotTakenAsOneRow() {
        ChatsListModel model;
        model.setContacts(inbox());
        QList<Contact> other = inbox();
        // Same length, but the id at the named index differs, so this is not a change within one
        // room.
        other[2].roomId = u"x"_s;
        QVERIFY(!model.updateContact(other, 2));
        // Five contacts instead of six. Both refusals return false and must leave the rows as they
        // were.
        QVERIFY(!model.updateContact(inbox().mid(1), 0));
        QCOMPARE(shownRooms(model), (QStringList{"c", "g", "a", "b", "d"}));
    }

    void typingFiltersTheSortedRows() {
        ChatsListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<Contact> contacts = inbox();
        contacts[0].label = u"Анна"_s;
        contacts[2].label = u"Иван"_s;
        contacts[4].about = u"Команда Анны"_s;
        model.setContacts(contacts);
        // The search is trimmed and ignores case: "ан" is found in the labels "Анна" and "Иван"
        // and in the about text "Команда Анны". Rooms b and d match nowhere and drop out, while c,
        // g, a keep their time order.
        model.setFilter(ChatsTab::All, u" АН"_s);
        QCOMPARE(shownRooms(model), (QStringList{"c", "g", "a"}));
        model.setFilter(ChatsTab::Groups, u"ан"_s);
        QCOMPARE(shownRooms(model), QStringList{"g"});
        // An empty search lets everything through, so the tab alone decides: the direct rooms stay
        // and the group goes.
        model.setFilter(ChatsTab::Contacts, u""_s);
        QCOMPARE(shownRooms(model), (QStringList{"c", "a", "b", "d"}));
    }
};

QTEST_GUILESS_MAIN(ChatsListModelTest)
#include "tst_chatslistmodel.moc"
