/*
 * Checks the two layers of a pending share: the plain PendingShare value, which words a title and
 * limits its items, and the controller, which filters what it is given, holds the result and
 * signals changes. Both stop at eight items.
 */
#include "share/PendingShareController.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

// Numbers the paths by position, /tmp/item-0, /tmp/item-1 and so on, so that a dropped or
// reordered item shows up in a comparison.
QList<SharedItem> itemsOf(const QList<SharedItemType>& types) {
    QList<SharedItem> items;
    for (const SharedItemType type : types)
        items.append({.path = u"/tmp/item-%1"_s.arg(items.size()), .type = type});
    return items;
}

} // namespace

// The pending share: which shared items it keeps, and its title.
class PendingShareTest : public QObject {
    Q_OBJECT

private slots:
    void title_data() {
        using T = SharedItemType;
        QTest::addColumn<QList<SharedItemType>>("types");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QList<T>{} << u"Нет вложений"_s;
        QTest::newRow("one image") << QList<T>{T::Image} << u"1 фото"_s;
        QTest::newRow("one video") << QList<T>{T::Video} << u"1 видео"_s;
        QTest::newRow("one text") << QList<T>{T::Text} << u"Текст"_s;
        QTest::newRow("one file") << QList<T>{T::File} << u"1 файл"_s;
        QTest::newRow("one link") << QList<T>{T::Url} << u"Ссылка"_s;
        QTest::newRow("images") << QList<T>{T::Image, T::Image, T::Image} << u"3 фото"_s;
        QTest::newRow("videos") << QList<T>{T::Video, T::Video} << u"2 видео"_s;
        // Items of one kind are counted under that kind's name; a mixture gets the general word
        // with the total.
        QTest::newRow("two pictures and a video")
            << QList<T>{T::Image, T::Image, T::Video} << u"3 вложений"_s;
        QTest::newRow("two texts") << QList<T>{T::Text, T::Text} << u"2 вложений"_s;
        QTest::newRow("eleven pictures count the first eight")
            << QList<T>(11, T::Image) << u"8 фото"_s;
        // The file is the ninth item and falls outside the limit, so the title still speaks of
        // photos alone.
        QTest::newRow("eight pictures, then a file")
            << (QList<T>(8, T::Image) << T::File) << u"8 фото"_s;
    }
    void title() {
        QFETCH(QList<SharedItemType>, types);
        const PendingShare share{.items = itemsOf(types)};
        QTEST(share.title(), "title");
        // mid(0, 8) returns the whole list when it is shorter, so this holds for every row.
        QCOMPARE(share.limitedItems(), share.items.mid(0, 8));
    }

    void keepsTheFirstEightItemsWithAPath() {
        PendingShareController holder;
        QSignalSpy changes(&holder, &PendingShareController::stateChanged);
        QList<SharedItem> items = itemsOf(QList<SharedItemType>(10, SharedItemType::Image));
        // The blank item makes eleven. Blanks are dropped before the limit applies: positions 0
        // and 2 to 8 are kept, which is eight. Limiting first would leave seven.
        items.insert(1, {.path = u"   "_s, .type = SharedItemType::Text});
        holder.setItems(items);
        QCOMPARE(changes.size(), 1);
        QVERIFY(holder.hasShare());
        QCOMPARE(holder.state()->items.size(), 8);
        QCOMPARE(holder.state()->items.first(), items.at(0));
        QCOMPARE(holder.state()->items.at(1), items.at(2));
        QCOMPARE(holder.title(), u"8 фото"_s);
    }

    // Blank paths only: the previous pending share (or none) stays.
    void nothingToKeepLeavesThePreviousShare() {
        PendingShareController holder;
        holder.setItems({{.path = u""_s, .type = SharedItemType::File}});
        QVERIFY(!holder.hasShare());
        const QList<SharedItem> link{{.path = u"https://zelk.app"_s, .type = SharedItemType::Url}};
        holder.setItems(link);
        // Created after the link was set, so it counts just the two calls that follow. Neither
        // signals a change, and even an empty list does not clear the share.
        QSignalSpy changes(&holder, &PendingShareController::stateChanged);
        holder.setItems({{.path = u" \n"_s, .type = SharedItemType::Text}});
        holder.setItems({});
        QCOMPARE(changes.size(), 0);
        QCOMPARE(holder.state()->items, link);
        QCOMPARE(holder.title(), u"Ссылка"_s);

        holder.clear();
        QCOMPARE(changes.size(), 1);
        QVERIFY(!holder.hasShare());
        // With nothing held the title is empty, unlike a PendingShare without items, which has a
        // wording of its own.
        QCOMPARE(holder.title(), QString());
    }
};

} // namespace zelk

QTEST_GUILESS_MAIN(zelk::PendingShareTest)
#include "tst_pendingshare.moc"
