/*
 * Checks how a group's topics become the chips of the topics bar and which chip counts as
 * selected. The list comes from the function topicChips, and the selection from a GroupTopicChips
 * object fed topics and an active id. No service is involved.
 */
#include "features/chat/groups/GroupTopicChips.h"
#include "models/VariantList.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

using Topics = QList<GroupTopic>;

// Which chips the topics bar shows for the topics a group has, and which one is selected.
class GroupTopicChipsTest : public QObject {
    Q_OBJECT

private slots:
    void chipsOfTheTopics_data() {
        QTest::addColumn<Topics>("topics");
        QTest::addColumn<Topics>("chips");
        // This chip is expected first in every row, even for a group with no topics.
        const GroupTopic general{u"general"_s, u"Общее"_s};
        QTest::newRow("no topics") << Topics{} << Topics{general};
        QTest::newRow("in the group's order")
            << Topics{{u"t2"_s, u"Походы"_s}, {u"t1"_s, u"Книги"_s}}
            << Topics{general, {u"t2"_s, u"Походы"_s}, {u"t1"_s, u"Книги"_s}};
        // The id matches after trimming, so the service's entry is dropped and its title "Главная"
        // gives way to "Общее".
        QTest::newRow("general from the service is not shown twice")
            << Topics{{u" general "_s, u"Главная"_s}, {u"t1"_s, u"Книги"_s}}
            << Topics{general, {u"t1"_s, u"Книги"_s}};
        QTest::newRow("blank ids are left out, blank titles show the id")
            << Topics{{u"  "_s, u"Пусто"_s}, {u" t3 "_s, u"   "_s}, {u"t4"_s, u"  Кино "_s}}
            << Topics{general, {u"t3"_s, u"t3"_s}, {u"t4"_s, u"Кино"_s}};
    }
    void chipsOfTheTopics() {
        QFETCH(Topics, topics);
        QFETCH(Topics, chips);
        QCOMPARE(topicChips(topics), chips);
    }

    void theActiveTopicIsSelected_data() {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("selected");
        QTest::newRow("none yet") << QString() << u"general"_s;
        QTest::newRow("blank") << u"  "_s << u"general"_s;
        QTest::newRow("a topic") << u" t1 "_s << u"t1"_s;
    }
    void theActiveTopicIsSelected() {
        QFETCH(QString, active);
        QFETCH(QString, selected);
        GroupTopicChips bar;
        // One topic gives two chips, so the topic itself is at index 1.
        bar.setTopics(toVariantList(Topics{{u"t1"_s, u"Книги"_s}}));
        bar.setActiveTopicId(active);
        QCOMPARE(bar.selectedTopicId(), selected);
        QCOMPARE(bar.chips().size(), 2);
        QCOMPARE(bar.chips().at(1).value<GroupTopic>().title, u"Книги"_s);
    }
};

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(GroupTopicChipsTest)
#include "tst_grouptopicchips.moc"
