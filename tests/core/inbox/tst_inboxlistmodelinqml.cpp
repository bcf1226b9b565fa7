// The inbox list model as a screen creates it: declared in QML over the current composition
// root's inbox, with its inputs bound to the screen's own properties.
#include "core/inbox/InboxFixture.h"

#include "core/AppContext.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/InboxListModel.h"
#include "support/AwaitTask.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

class InboxListModelInQmlTest : public QObject {
    Q_OBJECT
private slots:
    void followsItsBoundInputs() {
        InboxFixture fixture;
        const auto context = fixture.aliceContext();
        // The contacts are loaded before any QML exists, so the model has its rows as soon as it
        // is created and the counts below need no waiting.
        QVERIFY(await(context->contactsProvider()->ensureLoaded()).failureText().isEmpty());

        QQmlEngine engine;
        // Lets the engine find the Zelk module among the application's resources.
        engine.addImportPath(u"qrc:/"_s);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Zelk
            QtObject {
                id: screen
                property int mode: InboxListModel.Inbox
                property int tab: InboxListModel.AllTab
                property string typed
                readonly property InboxListModel rows: InboxListModel {
                    mode: screen.mode
                    tab: screen.tab
                    searchText: screen.typed
                }
            }
        )",
                          {});
        // The caller owns what create() returns. The pointer is declared after the engine, so the
        // screen is destroyed while its engine still exists.
        std::unique_ptr<QObject> screen(component.create());
        QVERIFY2(screen, qPrintable(component.errorString()));
        auto* rows = screen->property("rows").value<InboxListModel*>();
        QVERIFY(rows);
        // Only the direct room is counted; inbox mode hides the wall.
        QCOMPARE(rows->count(), 1);
        QCOMPARE(rows->contactAt(0).roomId, fixture.directRoomId);

        // Changing the screen's property must reach the model through the binding at once. The
        // only visible room is direct, so the groups tab is empty.
        screen->setProperty("tab", int(InboxListModel::GroupsTab));
        QCOMPARE(rows->count(), 0);
        screen->setProperty("mode", int(InboxListModel::ShareTarget));
        // The tab is still groups, yet the direct room with Bob appears, because the share target
        // does not use the tab.
        screen->setProperty("typed", u" BOB"_s);
        QCOMPARE(rows->count(), 1);
        screen->setProperty("typed", u"carol"_s);
        QCOMPARE(rows->count(), 0);
        // Every room, the user's own wall included.
        screen->setProperty("typed", QString());
        screen->setProperty("mode", int(InboxListModel::ForwardPicker));
        QCOMPARE(rows->count(), context->contactsProvider()->contacts().size());
        // More than one room proves that this mode adds something to the single row the inbox
        // showed; equal counts alone would not.
        QVERIFY(rows->count() > 1);
    }
};

QTEST_MAIN(InboxListModelInQmlTest)
#include "tst_inboxlistmodelinqml.moc"
