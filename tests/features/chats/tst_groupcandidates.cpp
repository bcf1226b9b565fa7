/*
 * Checks the rules behind the create-group sheet on hand-made contacts, with no inbox or service.
 * The free functions for filtering, counting and validating run over data tables, where QtTest
 * calls the test once for each row of the _data slot with the same name. The list model is then
 * tested with search and choice combined, since its rows change with the search while the choice
 * must not.
 */
#include "features/chats/GroupCandidateListModel.h"
#include "features/chats/GroupCandidates.h"

#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {
// An absent user id and an empty one are different inputs, hence the optional: std::nullopt and
// u""_s both reach groupCandidates() below.
Contact contact(const QString& kind, const QString& label, std::optional<QString> userId,
                std::optional<QString> about = std::nullopt) {
    Contact c;
    c.roomId = u"room-"_s + label;
    c.kind = kind;
    c.label = label;
    c.userId = std::move(userId);
    c.about = std::move(about);
    return c;
}

QStringList userIds(const QList<Contact>& contacts) {
    QStringList ids;
    for (const Contact& c : contacts)
        ids << c.userIdText();
    return ids;
}

// Reads rows through data() as a view would, so it reports what passes the current search, in row
// order, and says nothing about the choice.
QStringList shownUserIds(const GroupCandidateListModel& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), GroupCandidateListModel::UserIdRole).toString();
    return ids;
}
} // namespace

// Who the create-group sheet offers, how its search and counter behave, and what stops a
// group from being created.
class GroupCandidatesTest : public QObject {
    Q_OBJECT

private slots:
    // Eight contacts go in and four come out. The group and the wall are dropped although they
    // have user ids, and two direct chats are dropped for a missing or empty id. "Zed" shows that
    // case is ignored: compared as written, its capital Z would sort before the "a" of "anna".
    void offersDirectContactsWithAUserIdSortedByName() {
        const QList<Contact> inbox = {
            contact(u"direct"_s, u"вера"_s, u"vera"_s),
            contact(u"group"_s, u"Альпинисты"_s, u"nobody"_s),
            contact(u"wall"_s, u"Стена"_s, u"wall-owner"_s),
            contact(u"direct"_s, u"Без логина"_s, std::nullopt),
            contact(u"direct"_s, u"Пустой логин"_s, u""_s),
            contact(u"direct"_s, u"Борис"_s, u"boris"_s),
            contact(u"direct"_s, u"anna"_s, u"anna"_s),
            contact(u"direct"_s, u"Zed"_s, u"zed"_s),
        };
        // Lower-cased code-unit order: Latin before Cyrillic, case ignored.
        QCOMPARE(userIds(groupCandidates(inbox)),
                 (QStringList{u"anna"_s, u"zed"_s, u"boris"_s, u"vera"_s}));
    }

    void memberFilter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("passes");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("label, other case") << "БОР" << true;
        QTest::newRow("user id") << " boris_k " << true;
        QTest::newRow("about") << "альпинист" << true;
        // Neither the label "Борис" nor the id "boris_k" contains this text alone, so the search
        // has to look beyond a single field.
        QTest::newRow("across label and id") << "борис boris" << true;
        QTest::newRow("no match") << "вера" << false;
    }
    void memberFilter() {
        QFETCH(QString, search);
        const Contact boris =
            contact(u"direct"_s, u"Борис"_s, u"boris_k"_s, u"Альпинист и повар"_s);
        QTEST(passesMemberFilter(boris, search), "passes");
    }

    void counterText_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("passing");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing chosen, one passes") << 0 << 1 << "1 контактов";
        QTest::newRow("nothing chosen, none passes") << 0 << 0 << "0 контактов";
        // The noun does not agree with the number: 1 and 21 take the same form as 0.
        QTest::newRow("nothing chosen, 21 pass") << 0 << 21 << "21 контактов";
        // A choice outranks the search: with 3 chosen and 1 passing, the 3 is shown.
        QTest::newRow("three chosen") << 3 << 1 << "Выбрано: 3";
    }
    void counterText() {
        QFETCH(int, selected);
        QFETCH(int, passing);
        QTEST(memberCounterText(selected, passing), "text");
    }

    void validation_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("error");
        // Both conditions fail in this row, which fixes the order of the checks: title first, then
        // members.
        QTest::newRow("blank title, nobody chosen") << "  " << 0 << "Нужно название группы.";
        QTest::newRow("blank title, members chosen") << "" << 2 << "Нужно название группы.";
        QTest::newRow("title, nobody chosen") << "Поход" << 0 << "Добавь хотя бы одного участника.";
        // An empty string means the group may be created; spaces around the title do not count
        // against it.
        QTest::newRow("ready") << " Поход " << 1 << "";
    }
    void validation() {
        QFETCH(QString, title);
        QFETCH(int, selected);
        QTEST(groupValidationError(title, selected), "error");
    }

    void choiceSurvivesTheSearchAndKeepsItsOrder() {
        GroupCandidateListModel model;
        model.setCandidates(groupCandidates({contact(u"direct"_s, u"Анна"_s, u"anna"_s),
                                             contact(u"direct"_s, u"Борис"_s, u"boris"_s),
                                             contact(u"direct"_s, u"Вера"_s, u"vera"_s)}));
        // Chosen against the alphabet on purpose, so that the order of choosing can be told from
        // the order of the rows.
        model.toggle(u"vera"_s);
        model.toggle(u"anna"_s);
        model.setSearch(u"бор"_s);
        QCOMPARE(shownUserIds(model), QStringList{u"boris"_s});
        // Row 0 was Anna, who is chosen, and is now Boris, who is not. The choice must therefore
        // follow the user id and not the row number.
        QVERIFY(!model.data(model.index(0), GroupCandidateListModel::SelectedRole).toBool());
        model.toggle(u"boris"_s);
        QVERIFY(model.data(model.index(0), GroupCandidateListModel::SelectedRole).toBool());
        model.setSearch({});
        QCOMPARE(shownUserIds(model), (QStringList{u"anna"_s, u"boris"_s, u"vera"_s}));
        // Vera and Anna kept their choice while the search hid them, and Boris, chosen last, comes
        // last.
        QCOMPARE(model.selectedUserIds(), (QStringList{u"vera"_s, u"anna"_s, u"boris"_s}));

        // A second toggle takes the contact out and leaves the others in their order.
        model.toggle(u"anna"_s);
        QCOMPARE(model.selectedUserIds(), (QStringList{u"vera"_s, u"boris"_s}));
        QVERIFY(!model.data(model.index(0), GroupCandidateListModel::SelectedRole).toBool());
    }

    void rowShowsTheLoginWhenTheNameIsEmpty() {
        GroupCandidateListModel model;
        // Given to the model directly, without groupCandidates(), since only the row's texts
        // matter: the title falls back to the bare login, while the handle adds "@".
        model.setCandidates({contact(u"direct"_s, u""_s, u"anna"_s)});
        QCOMPARE(model.data(model.index(0), GroupCandidateListModel::TitleRole).toString(),
                 u"anna"_s);
        QCOMPARE(model.data(model.index(0), GroupCandidateListModel::HandleRole).toString(),
                 u"@anna"_s);
    }
};

// No window is needed, so a core application is enough.
QTEST_GUILESS_MAIN(GroupCandidatesTest)
#include "tst_groupcandidates.moc"
