// The conversation's message list model: newest message in row 0, the smallest model change
// for each kind of update, one row per message id.
#include "core/inbox/ModelChangeLog.h"
#include "features/chat/ChatMessageListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// "id@minute" → a message of that id sent at that minute; "id@minute:text" sets its text.
ChatMessage parse(const QString& spec) {
    // "b@2:echo" gives id b, time 10:02 and text echo. A missing minute counts as 0.
    const QStringList parts = spec.split(u'@');
    const QStringList timeAndText = parts.value(1).split(u':');
    ChatMessage message;
    message.messageId = parts.value(0);
    // The minute is padded to two digits, so 9 becomes 10:09 and the result stays a valid ISO
    // time.
    message.sentAt =
        u"2026-03-01T10:%1:00.000Z"_s.arg(timeAndText.value(0).toInt(), 2, 10, QLatin1Char('0'));
    // Without a text the id serves as one, so a test that sets no texts can expect the same list
    // for ids and texts.
    message.ciphertext = timeAndText.value(1, message.messageId);
    return message;
}

QList<ChatMessage> parseAll(const QStringList& specs) {
    QList<ChatMessage> messages;
    for (const QString& spec : specs)
        messages.append(parse(spec));
    return messages;
}

// A model under the tester, loaded with `loaded`, and a log of what it announced since.
struct CheckedModel {
    // The log is created after the load, so the reset for loading is not in it and its counts
    // start at zero. The tester is a member and is already watching during the load.
    explicit CheckedModel(const QStringList& loaded) {
        model.setMessages(parseAll(loaded));
        log = std::make_unique<ModelChangeLog>(model);
    }
    QStringList ids() const { return columnOf(model, ChatMessageListModel::MessageIdRole); }
    QStringList texts() const { return columnOf(model, ChatMessageListModel::CiphertextRole); }

    // The model comes first because the tester and the log both refer to it: it has to be built
    // before them and destroyed after them.
    ChatMessageListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    std::unique_ptr<ModelChangeLog> log;
};

// "id@day/hour" → a message of that id sent on that day of March 2026 at that local hour.
ChatMessage dated(const QString& spec) {
    const QStringList parts = spec.split(u'@');
    const QStringList dayAndHour = parts.value(1).split(u'/');
    ChatMessage message;
    message.messageId = parts.value(0);
    // The time is built in the local zone and then stored as UTC, so "b@2/8" is 8 o'clock on 2
    // March wherever the test runs. Writing the UTC text directly would move some messages to
    // another day in some zones.
    message.sentAt = QDateTime(QDate(2026, 3, dayAndHour.value(0).toInt()),
                               QTime(dayAndHour.value(1).toInt(), 0))
                         .toUTC()
                         .toString(Qt::ISODateWithMs);
    return message;
}

QList<ChatMessage> datedAll(const QStringList& specs) {
    QList<ChatMessage> messages;
    for (const QString& spec : specs)
        messages.append(dated(spec));
    return messages;
}

// The day dividers a list shows that reads a row again only when the model tells it to.
struct ShownDividers {
    // Takes the dividers as they are now and from then on changes them only through signals. It
    // does not follow resets, so it has to be created after the model is loaded. The connections
    // hold its address, so it must not be copied or moved.
    explicit ShownDividers(ChatMessageListModel& model)
        : rows(columnOf(model, ChatMessageListModel::DayDividerRole)) {
        const auto read = [&model](int row) {
            return model.data(model.index(row), ChatMessageListModel::DayDividerRole).toString();
        };
        // Going upwards keeps each index valid: for rows 2 to 3, row 2 is put in place first and
        // row 3 then lands right after it.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this, read](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, read(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) {
                             rows.remove(first, last - first + 1);
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &model,
            [this, read](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // An empty role list means that every role may have changed, so the row is read
                // again. A list that leaves out the divider role is skipped, as a view bound to
                // that role would do.
                if (!roles.isEmpty() && !roles.contains(ChatMessageListModel::DayDividerRole))
                    return;
                for (int row = from.row(); row <= to.row(); ++row)
                    rows[row] = read(row);
            });
    }

    QStringList rows;
};

} // namespace

class ChatMessageListModelTest : public QObject {
    Q_OBJECT
private slots:
    void fullLoadIsNewestFirstOncePerId() {
        ChatMessageListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Here the log is created before the load, because the reset itself is what gets counted.
        ModelChangeLog log(model);
        // Out of order, with a repeated id whose later copy wins.
        model.setMessages(parseAll({u"b@2"_s, u"a@1:old"_s, u"c@3"_s, u"a@1:new"_s}));
        QCOMPARE(log.resets.size(), 1);
        QCOMPARE(columnOf(model, ChatMessageListModel::MessageIdRole),
                 (QStringList{u"c"_s, u"b"_s, u"a"_s}));
        QCOMPARE(model.find(u"a"_s)->ciphertext, u"new"_s);
        // messages() runs from oldest to newest, the reverse of the rows, so its first entry is a,
        // which is in the last row.
        QCOMPARE(model.messages().constFirst().messageId, u"a"_s);
    }

    void liveMessageIsOneRowInsert_data() {
        QTest::addColumn<QString>("live");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("insertedRow");
        // The row that was the oldest loses its day divider to the new oldest of the same day.
        QTest::addColumn<int>("updates");
        QTest::newRow("newest goes to row 0")
            << u"d@9"_s << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s} << 0 << 0;
        // An equal time counts as newer for a live message: d@3 goes in front of c@3, to row 0.
        QTest::newRow("same time goes after the loaded one")
            << u"d@3"_s << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s} << 0 << 0;
        // The same rule away from the edge: d@2 ties with b@2 and lands just on its newer side, at
        // row 1.
        QTest::newRow("late arrival goes by its time")
            << u"d@2"_s << QStringList{u"c"_s, u"d"_s, u"b"_s, u"a"_s} << 1 << 0;
        // d@0 is older than a@1 and takes row 3. Both are of the same day, so a gives up the
        // divider and its row is the single update expected.
        QTest::newRow("oldest of all goes to the far end")
            << u"d@0"_s << QStringList{u"c"_s, u"b"_s, u"a"_s, u"d"_s} << 3 << 1;
    }
    void liveMessageIsOneRowInsert() {
        QFETCH(QString, live);
        QFETCH(QStringList, ids);
        QFETCH(int, insertedRow);
        QFETCH(int, updates);
        CheckedModel checked({u"a@1"_s, u"b@2"_s, u"c@3"_s});
        checked.model.upsertMessage(parse(live));
        // The summary covers every kind of change, so an extra reset, move or needless update
        // fails here too.
        QCOMPARE(checked.log->summary(),
                 u"reset 0 insert 1 remove 0 move 0 update %1"_s.arg(updates));
        // Arguments 1 and 2 of rowsInserted are the first and last row. Both equal the expected
        // row, so exactly one row was added.
        QCOMPARE(checked.log->inserts.first().at(1).toInt(), insertedRow);
        QCOMPARE(checked.log->inserts.first().at(2).toInt(), insertedRow);
        QCOMPARE(checked.ids(), ids);
        // The id index follows the shift: each message is still found as itself.
        for (const QString& id : ids)
            QCOMPARE(checked.model.find(id)->messageId, id);
    }

    void echoOrChangeUpdatesOnlyItsRow() {
        CheckedModel checked({u"a@1"_s, u"b@2"_s, u"c@3"_s});
        // The id is known and the time unchanged, so the text is replaced in place. The rows are
        // c, b, a, which puts b at row 1.
        checked.model.upsertMessage(parse(u"b@2:echo"_s));
        QCOMPARE(checked.log->summary(), u"reset 0 insert 0 remove 0 move 0 update 1"_s);
        QCOMPARE(checked.log->updates.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(checked.texts(), (QStringList{u"c"_s, u"echo"_s, u"a"_s}));

        // Used three times below: once where it changes the message, once where the result equals
        // what is stored, and once for an id that is not in the list.
        const auto acknowledge = [](const ChatMessage& message) {
            return message.copyWith({.deliveryStatus = u"displayed"_s});
        };
        QVERIFY(checked.model.updateMessage(u"c"_s, acknowledge));
        // The result is true because the id was found, whether or not anything changed.
        QVERIFY(checked.model.updateMessage(u"c"_s, acknowledge)); // no change, no signal
        QVERIFY(!checked.model.updateMessage(u"unknown"_s, acknowledge));
        // One update for the echo and one for the first acknowledgement. The repeated call and the
        // unknown id must add none, or a view would redraw rows for nothing.
        QCOMPARE(checked.log->updates.size(), 2);
        QCOMPARE(checked.log->updates.last().at(0).toModelIndex().row(), 0);
        QCOMPARE(
            checked.model.data(checked.model.index(0), ChatMessageListModel::DeliveryStatusRole),
            u"displayed"_s);
    }

    void olderPageMerge_data() {
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("insertions");
        // Two neighbouring messages are announced together as one insertion.
        QTest::newRow("older block at the far end")
            << QStringList{u"x@0"_s, u"y@1"_s} << QStringList{u"c"_s, u"b"_s, u"y"_s, u"x"_s}
            << QStringList{u"c"_s, u"b"_s, u"y"_s, u"x"_s} << 1;
        // The page's copy of b is dropped, so its text stays "b" and not "page". Only y is new,
        // which makes one insertion.
        QTest::newRow("repeated messages: the loaded copy wins")
            << QStringList{u"y@1"_s, u"b@2:page"_s} << QStringList{u"c"_s, u"b"_s, u"y"_s}
            << QStringList{u"c"_s, u"b"_s, u"y"_s} << 1;
        QTest::newRow("nothing new") << QStringList{u"b@2"_s} << QStringList{u"c"_s, u"b"_s}
                                     << QStringList{u"c"_s, u"b"_s} << 0;
        // y@3 ties with c@3 and goes on its older side, to row 1, while x@1 goes to the far end.
        // The loaded b lies between them, so two insertions are needed.
        QTest::newRow("page reaching in between")
            << QStringList{u"y@3"_s, u"x@1"_s} << QStringList{u"c"_s, u"y"_s, u"b"_s, u"x"_s}
            << QStringList{u"c"_s, u"y"_s, u"b"_s, u"x"_s} << 2;
        // On equal times the page counts as older than what is loaded, the opposite of a live
        // message. Within the page the given order holds: y comes after x, so it is newer and sits
        // in the lower row.
        QTest::newRow("same times keep the page before the loaded")
            << QStringList{u"x@2"_s, u"y@2"_s} << QStringList{u"c"_s, u"b"_s, u"y"_s, u"x"_s}
            << QStringList{u"c"_s, u"b"_s, u"y"_s, u"x"_s} << 1;
    }
    void olderPageMerge() {
        QFETCH(QStringList, page);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, texts);
        QFETCH(int, insertions);
        CheckedModel checked({u"b@2"_s, u"c@3"_s});
        checked.model.mergeOlderPage(parseAll(page));
        // A reset would make a view throw away its rows and lose its place, so merging a page must
        // be done with insertions alone.
        QCOMPARE(checked.log->resets.size(), 0);
        QCOMPARE(checked.log->inserts.size(), insertions);
        QCOMPARE(checked.ids(), ids);
        QCOMPARE(checked.texts(), texts);
        // Finding every id afterwards shows that the lookup was adjusted to the new positions, for
        // loaded messages as well as for those from the page.
        for (const QString& id : ids)
            QCOMPARE(checked.model.find(id)->messageId, id);
    }

    void rowsOnScreenStayAfterAnOlderPage() {
        CheckedModel checked({u"b@2"_s, u"c@3"_s});
        checked.model.mergeOlderPage(parseAll({u"x@0"_s, u"y@1"_s}));
        // The block lands beyond the loaded rows: rows 0 and 1 still hold what they held.
        const QList<QVariant> insert = checked.log->inserts.first();
        // The two new messages occupy rows 2 and 3, directly after the loaded c and b.
        QCOMPARE(insert.at(1).toInt(), 2);
        QCOMPARE(insert.at(2).toInt(), 3);
        // A live message after the block still finds every message by its id.
        checked.model.upsertMessage(parse(u"d@4"_s));
        // After d has taken row 0, y has moved from row 2 to row 3. An index still holding the old
        // row would put the edited text on b.
        checked.model.upsertMessage(parse(u"y@1:edited"_s));
        QCOMPARE(checked.texts(), (QStringList{u"d"_s, u"c"_s, u"b"_s, u"edited"_s, u"x"_s}));
    }

    // Each row knows whether it starts a day; a change tells the one row whose older neighbour
    // changed, so that a list reading only the rows it is told about shows the right days.
    void dayDividersFollowTheirOlderNeighbour_data() {
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QString>("change");
        // A "id@day/hour" spec, except for "remove", where it is the bare id.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("dividers");
        const QString first = u"1 марта 2026"_s;
        const QString second = u"2 марта 2026"_s;
        const QString third = u"3 марта 2026"_s;
        // x at 8:00 becomes the oldest message of 2 March, so b in row 1 must lose its divider
        // although b itself did not change.
        QTest::newRow("older page of the same day takes the divider")
            << QStringList{u"b@2/10"_s, u"c@2/12"_s} << u"page"_s << u"x@2/8"_s
            << QStringList{QString(), QString(), second};
        // x belongs to 1 March, so b is still the first of its day and the new row gets a divider
        // of its own.
        QTest::newRow("older page of an earlier day leaves it")
            << QStringList{u"b@2/10"_s, u"c@2/12"_s} << u"page"_s << u"x@1/8"_s
            << QStringList{QString(), second, first};
        // b goes in between the two loaded messages and becomes the first of 3 March. The divider
        // passes from c in row 0 to b in row 1.
        QTest::newRow("late message starts the day before the loaded one")
            << QStringList{u"a@1/10"_s, u"c@3/10"_s} << u"live"_s << u"b@3/8"_s
            << QStringList{QString(), third, first};
        QTest::newRow("new day at the bottom")
            << QStringList{u"a@1/10"_s} << u"live"_s << u"b@2/8"_s << QStringList{second, first};
        // With b gone, c becomes the first message of 2 March and has to be announced as changed,
        // since its row had no divider before.
        QTest::newRow("removed first of the day hands the divider on")
            << QStringList{u"a@1/10"_s, u"b@2/10"_s, u"c@2/12"_s} << u"remove"_s << u"b"_s
            << QStringList{second, first};
        // b moves to 11:00 on 1 March and stays in row 1, because the order does not change. Two
        // dividers still do: b loses its own and c gains it.
        QTest::newRow("message moved to the day before")
            << QStringList{u"a@1/10"_s, u"b@2/10"_s, u"c@2/12"_s} << u"move"_s << u"b@1/11"_s
            << QStringList{second, QString(), first};
    }
    void dayDividersFollowTheirOlderNeighbour() {
        QFETCH(QStringList, loaded);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QStringList, dividers);
        ChatMessageListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMessages(datedAll(loaded));
        // Created after the load and before the change, so it starts from correct dividers and
        // learns of the change only through signals.
        ShownDividers shown(model);
        if (change == "page"_L1)
            model.mergeOlderPage({dated(message)});
        else if (change == "live"_L1)
            model.upsertMessage(dated(message));
        else if (change == "remove"_L1)
            QVERIFY(model.removeMessage(message));
        else
            QVERIFY(model.updateMessage(dated(message).messageId, [&](ChatMessage moved) {
                // Only the time is replaced, and the rest of the message is handed back as it was.
                // The time comes from the same spec that supplied the id.
                moved.sentAt = dated(message).sentAt;
                return moved;
            }));
        // The first check reads the model afresh and proves the values. The second looks at the
        // rows kept up to date by signals, and would fail if a divider changed without its row
        // being announced.
        QCOMPARE(columnOf(model, ChatMessageListModel::DayDividerRole), dividers);
        QCOMPARE(shown.rows, dividers);
    }
};

// The model and its tester need no window system, so this runs with a core application and without
// a display.
QTEST_GUILESS_MAIN(ChatMessageListModelTest)
#include "tst_chatmessagelistmodel.moc"
