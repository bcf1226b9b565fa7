/*
 * Checks RoomActivityMap, which remembers the latest locally known message of each room and lays
 * it over the contacts from the service. Activities and delivery statuses go in first, and merging
 * then picks, room by room, the newer of the stored activity and the contact's own last message.
 * Most cases are written as short text steps that run() replays on a fresh map. The results are
 * compared as one joined line of the four message fields.
 */
#include "core/inbox/RoomActivityMap.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString room = u"r1"_s;

// The preview is raw attachment JSON with spaces around it, so a merge that keeps the contact's
// own message must still turn it into "Голосовое". The unread count of 4 is there to prove that
// merging leaves it alone.
Contact contactAt(const QString& lastMessageAt) {
    Contact contact;
    contact.roomId = room;
    contact.unreadCount = 4;
    contact.lastMessagePreview = uR"( {"mimeType":"audio/mp4"} )"_s;
    contact.lastMessageAt = lastMessageAt;
    contact.lastMessageSenderId = u"bob"_s;
    contact.lastMessageDeliveryStatus = u"received"_s;
    return contact;
}

// Runs steps written as "apply <id> <time> <status>" or "status <id> <status> [room]".
void run(RoomActivityMap& map, const QStringList& steps) {
    // Splitting on single spaces keeps empty parts, so two spaces after "apply" give an empty
    // message id. No field may itself contain a space.
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        if (words.first() == u"apply") {
            map.applyActivity(room, RoomActivity{words.at(1), u"text of "_s + words.at(1),
                                                 words.value(2), u"alice"_s, words.value(3)});
        } else {
            // A step names the message before the status, the reverse of the call's argument
            // order. The room is optional and falls back to r1.
            map.applyDeliveryStatus(words.at(2), words.at(1), words.value(3, room));
        }
    }
}

// Joins the fields an activity can replace, so one comparison shows whether they all came from the
// same source.
QString shown(const Contact& contact) {
    return QStringList{contact.lastMessagePreview, contact.lastMessageAt,
                       contact.lastMessageSenderId, contact.lastMessageDeliveryStatus}
        .join(u'|');
}

} // namespace

class RoomActivityMapTest : public QObject {
    Q_OBJECT
private slots:
    void mergesActivityOverTheContact_data() {
        QTest::addColumn<QString>("contactTime");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        const QString t9 = u"2026-01-01T09:00:00.000Z"_s;
        const QString t10 = u"2026-01-01T10:00:00.000Z"_s;
        // The line expected when the contact's own message is kept; only its time varies between
        // cases.
        const QString service = u"Голосовое|%1|bob|received"_s;

        QTest::newRow("no activity: service preview normalised")
            << t10 << QStringList{} << service.arg(t10);
        QTest::newRow("newer activity wins") << t9 << QStringList{u"apply m1 %1 sent"_s.arg(t10)}
                                             << u"text of m1|%1|alice|sent"_s.arg(t10);
        QTest::newRow("older activity loses")
            << t10 << QStringList{u"apply m1 %1 sent"_s.arg(t9)} << service.arg(t10);
        // The local copy is preferred on a tie, so a message still marked pending shows its local
        // status and not the service's.
        QTest::newRow("equal time: activity wins")
            << t10 << QStringList{u"apply m1 %1 pending"_s.arg(t10)}
            << u"text of m1|%1|alice|pending"_s.arg(t10);
        // Even an unreadable activity time beats a contact that has none.
        QTest::newRow("contact without time is older than any activity")
            << QString() << QStringList{u"apply m1 garbage sent"_s}
            << u"text of m1|garbage|alice|sent"_s;
        // The contact has no time and would lose to any other activity, so the empty id alone
        // decides this case.
        QTest::newRow("activity without message id never wins")
            << QString() << QStringList{u"apply  %1 sent"_s.arg(t10)} << service.arg(QString());
        QTest::newRow("out of order: the older message is ignored")
            << QString()
            << QStringList{u"apply m2 %1 sent"_s.arg(t10), u"apply m1 %1 sent"_s.arg(t9)}
            << u"text of m2|%1|alice|sent"_s.arg(t10);
        // Applying a message again replaces the whole record, so its status may fall from sent to
        // pending. The next case shows that a status change on its own may not do that.
        QTest::newRow("same message again replaces, even with a lower status")
            << QString()
            << QStringList{u"apply m1 %1 sent"_s.arg(t10), u"apply m1 %1 pending"_s.arg(t10)}
            << u"text of m1|%1|alice|pending"_s.arg(t10);
        QTest::newRow("a status never goes down")
            << QString() << QStringList{u"apply m1 %1 sent"_s.arg(t10), u"status m1 pending"_s}
            << u"text of m1|%1|alice|sent"_s.arg(t10);
        QTest::newRow("a status goes up")
            << QString() << QStringList{u"apply m1 %1 sent"_s.arg(t10), u"status m1 displayed"_s}
            << u"text of m1|%1|alice|displayed"_s.arg(t10);
        // m2 has replaced m1 as the room's latest message, so a status for m1 no longer finds its
        // target.
        QTest::newRow("status of a message that is no longer the latest")
            << QString()
            << QStringList{u"apply m1 %1 sent"_s.arg(t9), u"apply m2 %1 sent"_s.arg(t10),
                           u"status m1 received"_s}
            << u"text of m2|%1|alice|sent"_s.arg(t10);
        // The message id matches but the room does not, and both are needed.
        QTest::newRow("status for another room")
            << QString() << QStringList{u"apply m1 %1 sent"_s.arg(t10), u"status m1 received r2"_s}
            << u"text of m1|%1|alice|sent"_s.arg(t10);
        // An unrecognised status counts as higher than sent but, as the next case shows, not
        // higher than received.
        QTest::newRow("unknown status replaces sent")
            << QString() << QStringList{u"apply m1 %1 sent"_s.arg(t10), u"status m1 seen"_s}
            << u"text of m1|%1|alice|seen"_s.arg(t10);
        QTest::newRow("unknown status does not replace received")
            << QString() << QStringList{u"apply m1 %1 received"_s.arg(t10), u"status m1 seen"_s}
            << u"text of m1|%1|alice|received"_s.arg(t10);
    }
    void mergesActivityOverTheContact() {
        QFETCH(QString, contactTime);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        RoomActivityMap map;
        run(map, steps);

        const QList<Contact> merged = map.mergeContactsWithLocalActivity({contactAt(contactTime)});
        QCOMPARE(merged.size(), 1);
        QCOMPARE(shown(merged.first()), expected);
        // The unread count comes from the contact even when the activity supplies the message
        // fields.
        QCOMPARE(merged.first().unreadCount, 4);
        // Merging only the room's rows of an already merged list gives the same result.
        QCOMPARE(map.mergeRoom(merged, room), merged);
    }

    void reportsWhetherSomethingChanged() {
        RoomActivityMap map;
        const QString t10 = u"2026-01-01T10:00:00.000Z"_s;
        QVERIFY(map.applyActivity(room, {u"m1"_s, u"a"_s, t10, u"alice"_s, u"sent"_s}));
        // An activity older than the stored one is dropped, and the false result says that nothing
        // needs redrawing.
        QVERIFY(!map.applyActivity(
            room, {u"m0"_s, u"a"_s, u"2026-01-01T09:00:00Z"_s, u"alice"_s, u"sent"_s}));
        // Repeating the current status is not a change; only the step up to received below is.
        QVERIFY(!map.applyDeliveryStatus(u"sent"_s, u"m1"_s, room));
        QVERIFY(map.applyDeliveryStatus(u"received"_s, u"m1"_s, room));
        map.clear();
        // This would be a step up from received, so false proves that clear() has forgotten the
        // message.
        QVERIFY(!map.applyDeliveryStatus(u"displayed"_s, u"m1"_s, room));
    }

    void keepsTheOrderAndWaitsForUnknownRooms() {
        RoomActivityMap map;
        // The activity arrives before its room is in any contact list, so the map has to hold it
        // until then.
        map.applyActivity(u"later"_s,
                          {u"m1"_s, u"новое"_s, u"2026-01-01T10:00:00Z"_s, u"alice"_s, u"sent"_s});
        Contact first = contactAt(QString());
        first.roomId = u"b"_s;
        Contact second = contactAt(QString());
        second.roomId = u"a"_s;

        // Merging does not sort: b stays ahead of a. Nothing is stored for either room, and the
        // activity for "later" must not affect them.
        const QList<Contact> merged = map.mergeContactsWithLocalActivity({first, second});
        QCOMPARE(merged.at(0).roomId, u"b"_s);
        QCOMPARE(merged.at(1).roomId, u"a"_s);

        Contact arriving = contactAt(QString());
        arriving.roomId = u"later"_s;
        // The first merge did not use up the waiting activity, so it still applies once the room's
        // contact appears.
        QCOMPARE(map.mergeContactsWithLocalActivity({arriving}).first().lastMessagePreview,
                 u"новое"_s);
    }
};

QTEST_GUILESS_MAIN(RoomActivityMapTest)
#include "tst_roomactivitymap.moc"
