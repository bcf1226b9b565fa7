/*
 * Feeds pairs of row id lists to zelk::rowChange and checks the one step it reports between them.
 * A single insert, remove or move is named with its row numbers, equal lists give Same, and a
 * difference that needs more than one step gives Reset. The data rows hold the cases, and one test
 * body runs them all.
 */
#include "core/inbox/RowChange.h"

#include <QTest>

using zelk::RowChange;

// Lets RowChange be a column type, since addColumn and QFETCH find types through the meta type
// system.
Q_DECLARE_METATYPE(RowChange)

// Which single step turns one list of rows into the next, so the list view animates only
// the row that moved.
class RowChangeTest : public QObject {
    Q_OBJECT

private slots:
    void detects_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<RowChange>("expected");
        const QStringList abcd = {"a", "b", "c", "d"};
        QTest::newRow("same") << abcd << abcd << RowChange{RowChange::Same};
        QTest::newRow("both empty") << QStringList{} << QStringList{} << RowChange{RowChange::Same};
        // An insert has no old row, so from is -1 and to is the index in the new list. A remove is
        // the mirror image, with to at -1.
        QTest::newRow("new room on top")
            << abcd << QStringList{"e", "a", "b", "c", "d"} << RowChange{RowChange::Insert, -1, 0};
        QTest::newRow("new room at the end")
            << abcd << QStringList{"a", "b", "c", "d", "e"} << RowChange{RowChange::Insert, -1, 4};
        QTest::newRow("into an empty list")
            << QStringList{} << QStringList{"a"} << RowChange{RowChange::Insert, -1, 0};
        QTest::newRow("removed in the middle")
            << abcd << QStringList{"a", "c", "d"} << RowChange{RowChange::Remove, 1, -1};
        QTest::newRow("last removed")
            << abcd << QStringList{"a", "b", "c"} << RowChange{RowChange::Remove, 3, -1};
        // Both indexes count single rows: c leaves row 2 and lands on row 0.
        QTest::newRow("new message moves a row to the top")
            << abcd << QStringList{"c", "a", "b", "d"} << RowChange{RowChange::Move, 2, 0};
        // The target is the row's index in the finished list. Taking a out leaves b, c, d, and
        // putting it back at 3 gives b, c, d, a.
        QTest::newRow("row moves down")
            << abcd << QStringList{"b", "c", "d", "a"} << RowChange{RowChange::Move, 0, 3};
        // A swap can be told as 0 to 1 or as 1 to 0. The expected answer is the lower row moving
        // up.
        QTest::newRow("neighbours swap")
            << abcd << QStringList{"b", "a", "c", "d"} << RowChange{RowChange::Move, 1, 0};
        QTest::newRow("two rows moved")
            << abcd << QStringList{"d", "c", "a", "b"} << RowChange{RowChange::Reset};
        // The lengths match, yet x is not in the old list, so no move can explain the difference.
        QTest::newRow("one replaced by another")
            << abcd << QStringList{"a", "x", "c", "d"} << RowChange{RowChange::Reset};
        QTest::newRow("two inserted")
            << abcd << QStringList{"x", "a", "b", "y", "c", "d"} << RowChange{RowChange::Reset};
        // Here x came in and d went out. The length stays 4, so comparing sizes alone would not
        // reveal the two steps.
        QTest::newRow("inserted and another removed")
            << abcd << QStringList{"x", "a", "b", "c"} << RowChange{RowChange::Reset};
    }
    void detects() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(RowChange, expected);
        const RowChange change = zelk::rowChange(before, after);
        QCOMPARE(change.kind, expected.kind);
        QCOMPARE(change.from, expected.from);
        QCOMPARE(change.to, expected.to);
    }
};

QTEST_GUILESS_MAIN(RowChangeTest)
#include "tst_rowchange.moc"
