#include "core/inbox/InboxListModel.h"

#include "core/inbox/ModelChangeLog.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

Contact room(const QString& roomId, const QString& lastMessageAt, const QString& preview = {}) {
    Contact contact;
    contact.roomId = roomId;
    contact.lastMessageAt = lastMessageAt;
    contact.lastMessagePreview = preview;
    return contact;
}

QString at(int hour) {
    return u"2026-01-01T%1:00:00.000Z"_s.arg(hour, 2, 10, QChar(u'0'));
}

QStringList shownRooms(const InboxListModel& model) {
    return test::columnOf(model, InboxListModel::RoomIdRole);
}

} // namespace

class InboxListModelTest : public QObject {
    Q_OBJECT
private slots:
    void appliesEachStateAsTheSmallestChange_data() {
        QTest::addColumn<QList<Contact>>("next");
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<QString>("changes");
        // Shown before each row: c (12:00), a (10:00), b (10:00, after a in the list), d (no time).
        const QList<Contact> start{room(u"a"_s, at(10)), room(u"b"_s, at(10)), room(u"c"_s, at(12)),
                                   room(u"d"_s, QString())};

        QList<Contact> same = start;
        QTest::newRow("nothing changed") << same << QStringList{"c", "a", "b", "d"}
                                         << u"reset 0 insert 0 remove 0 move 0 update 0"_s;
        QList<Contact> preview = start;
        preview[1].lastMessagePreview = u"новое"_s;
        QTest::newRow("preview of one row") << preview << QStringList{"c", "a", "b", "d"}
                                            << u"reset 0 insert 0 remove 0 move 0 update 1"_s;
        QList<Contact> toTop = start;
        toTop[3].lastMessageAt = at(13);
        QTest::newRow("last row gets the newest message")
            << toTop << QStringList{"d", "c", "a", "b"}
            << u"reset 0 insert 0 remove 0 move 1 update 1"_s;
        QList<Contact> down = start;
        down[2].lastMessageAt = at(9);
        QTest::newRow("top row goes down") << down << QStringList{"a", "b", "c", "d"}
                                           << u"reset 0 insert 0 remove 0 move 1 update 1"_s;
        QList<Contact> tie = start;
        tie[0].lastMessageAt = at(11);
        tie[1].lastMessageAt = at(11);
        QTest::newRow("two rows, ties keep the list order")
            << tie << QStringList{"c", "a", "b", "d"}
            << u"reset 0 insert 0 remove 0 move 0 update 2"_s;
        QList<Contact> added = start;
        added.insert(1, room(u"e"_s, at(11)));
        QTest::newRow("a new room") << added << QStringList{"c", "e", "a", "b", "d"}
                                    << u"reset 0 insert 1 remove 0 move 0 update 0"_s;
        QList<Contact> addedAndChanged = added;
        addedAndChanged[0].unreadCount = 3;
        QTest::newRow("a new room and a changed one")
            << addedAndChanged << QStringList{"c", "e", "a", "b", "d"}
            << u"reset 0 insert 1 remove 0 move 0 update 1"_s;
        QList<Contact> removed = start;
        removed.removeAt(2);
        QTest::newRow("a room gone") << removed << QStringList{"a", "b", "d"}
                                     << u"reset 0 insert 0 remove 1 move 0 update 0"_s;
        QTest::newRow("another list")
            << QList<Contact>{room(u"x"_s, at(1)), room(u"y"_s, at(2))} << QStringList{"y", "x"}
            << u"reset 1 insert 0 remove 0 move 0 update 0"_s;
        QTest::newRow("emptied") << QList<Contact>{} << QStringList{}
                                 << u"reset 1 insert 0 remove 0 move 0 update 0"_s;
    }
    void appliesEachStateAsTheSmallestChange() {
        QFETCH(QList<Contact>, next);
        QFETCH(QStringList, rooms);
        QFETCH(QString, changes);
        InboxListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setContacts({room(u"a"_s, at(10)), room(u"b"_s, at(10)), room(u"c"_s, at(12)),
                           room(u"d"_s, QString())});
        QCOMPARE(shownRooms(model), (QStringList{"c", "a", "b", "d"}));

        test::ModelChangeLog log(model);
        model.setContacts(next);
        QCOMPARE(shownRooms(model), rooms);
        QCOMPARE(log.summary(), changes);
        for (int row = 0; row < model.rowCount(); ++row) {
            const Contact shown = model.contactAt(row);
            QVERIFY(next.contains(shown));
        }
    }

    void movesKeepLaterUpdatesInPlace() {
        InboxListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<Contact> contacts;
        for (int hour = 0; hour < 10; ++hour)
            contacts << room(u"r%1"_s.arg(hour), at(hour));
        model.setContacts(contacts);

        // Several rooms change at once, each becoming the newest in turn.
        contacts[2].lastMessageAt = at(20);
        contacts[5].lastMessageAt = at(21);
        contacts[9].lastMessageAt = at(1);
        model.setContacts(contacts);
        QCOMPARE(shownRooms(model),
                 (QStringList{"r5", "r2", "r8", "r7", "r6", "r4", "r3", "r1", "r9", "r0"}));
        QCOMPARE(model.data(model.index(0), InboxListModel::LastMessageAtRole).toString(), at(21));
    }
};

QTEST_GUILESS_MAIN(InboxListModelTest)
#include "tst_inboxlistmodel.moc"
