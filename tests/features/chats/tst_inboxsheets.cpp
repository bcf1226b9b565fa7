/*
 * Taps and types through the inbox screen in a real window and checks the result in the
 * controllers and in the router's location. One app and one warning log serve the whole run, while
 * init() creates a new screen for each test and cleanup() fails the test if anything was logged.
 * Most tests look objects up by name under that screen; the search test works on the app's own
 * pages instead and hides them again afterwards. QtTest runs the slots in the order they are
 * declared, which matters because the final test shuts the service off for good.
 */
#include "InboxScreenFixture.h"

#include "core/AppRouter.h"
#include "features/chats/ChatsController.h"
#include "features/chats/CreateGroupController.h"
#include "features/chats/NotificationsSheetController.h"
#include "support/WarningLog.h"

#include <QElapsedTimer>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The inbox's search field and its two sheets, offscreen on the demo service signed in as
// "demo": they load without a QML warning and their taps reach the routes. With
// ZELK_SCREENS_DIR set, the sheets are also saved as PNG files.
class InboxSheetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WarningLog> m_warnings;
    // The log is created before the app and released after it, so it covers the app's whole life.
    std::unique_ptr<InboxScreenFixture> m_app;
    std::unique_ptr<QQuickItem> m_screen;

    // Releases the old screen before creating the next, so that two never exist at once. A failed
    // check returns only from this helper, so init() calls it as its last step.
    void showInbox() {
        m_screen.reset();
        m_screen = m_app->createInbox();
        QVERIFY(m_screen);
    }

    // Searches by objectName at any depth under m_screen, which must be set, and gives null when
    // nothing matches.
    template <typename T = QQuickItem> T* find(const QString& name) const {
        return m_screen->findChild<T*>(name);
    }

private slots:
    void initTestCase() {
        m_warnings = std::make_unique<WarningLog>();
        m_app = std::make_unique<InboxScreenFixture>();
        QVERIFY(m_app->start());
    }

    void init() {
        // Cleared before the screen is created: warnings from starting the app are dropped, those
        // from loading the screen count.
        m_warnings->clear();
        m_app->setDark(false);
        showInbox();
    }

    void cleanup() {
        QTRY_VERIFY(m_app->pagesSettled());
        // The screen goes before the log is read, so warnings raised while it is destroyed fail
        // the test too.
        m_screen.reset();
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void cleanupTestCase() {
        m_app.reset();
        m_warnings.reset();
    }

    // On the app's own inbox page, inside its router's page stack.
    void openingTheSearchFocusesItsField() {
        // From here m_screen is null and find() cannot be used; the lookups below start from the
        // window.
        m_screen.reset();
        const QList<QQuickItem*> pages = m_app->window()->contentItem()->childItems();
        for (QQuickItem* page : pages)
            page->setVisible(true);
        m_app->context().appRouter()->go(u"/chats"_s);
        QQuickWindow* app = m_app->window();
        QTRY_VERIFY(m_app->pagesSettled());
        m_app->tap(app->findChild<QQuickItem*>(u"searchButton"_s));
        auto* field = app->findChild<QQuickItem*>(u"searchField"_s);
        QTRY_VERIFY(field->hasActiveFocus());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(m_app->window(), 'z');
        // Read from the controller and not from the field, which proves that typing reaches the
        // search itself.
        QCOMPARE(app->findChild<ChatsController*>(u"chatsController"_s)->searchText(), u"zzzz"_s);
        // A tap on the title, which no control takes, drops the keyboard; the search stays.
        auto* title = app->findChild<QQuickItem*>(u"screenTitle"_s);
        // Waits until the field's top edge is at or below the title's bottom edge; before that the
        // two overlap and a tap meant for the title could land on the field.
        QTRY_VERIFY(field->mapToScene({}).y() >= title->mapToScene({0, title->height()}).y());
        m_app->tap(title);
        QTRY_VERIFY(!field->hasActiveFocus());
        QVERIFY(field->isVisible());
        m_app->context().appRouter()->go(u"/calls"_s);
        // Once the calls page is shown and has taken the keyboard, the app's pages step aside.
        QTRY_VERIFY(m_app->pagesSettled());
        // The same items that were shown at the start, so the next tests again have only their own
        // screen in view.
        for (QQuickItem* page : pages)
            page->setVisible(false);
    }

    void createGroupSheetValidatesThenOpensTheNewGroup() {
        auto* chats = find<ChatsController>(u"chatsController"_s);
        chats->handleAction(ChatsController::CreateGroupAction);
        auto* sheet = m_screen->findChild<QObject*>(u"createGroupSheet"_s);
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* group = sheet->findChild<CreateGroupController*>(u"createGroupController"_s);
        QVERIFY(group);
        QVERIFY(group->candidates()->rowCount() >= 2);
        // Opened, the sheet has the keyboard in its first field.
        auto* title = sheet->findChild<QQuickItem*>(u"groupTitleField"_s);
        QTRY_VERIFY(title->hasActiveFocus());
        m_app->saveScreen(u"create-group-light.png"_s);

        auto* button = sheet->findChild<QQuickItem*>(u"createGroupButton"_s);
        // Nothing is filled in yet, so this tap must end in an error and leave the sheet open.
        m_app->tap(button);
        auto* error = sheet->findChild<QQuickItem*>(u"groupError"_s);
        QCOMPARE(error->property("text").toString(), u"Нужно название группы."_s);

        // Written into the field and read back from the controller, to check that the two are
        // bound.
        title->setProperty("text", u"Поход в горы"_s);
        QCOMPARE(group->property("title").toString(), u"Поход в горы"_s);
        auto* list = sheet->findChild<QQuickItem*>(u"candidateList"_s);
        QTRY_VERIFY(list->property("count").toInt() >= 2);
        // A list view keeps its rows as children of its contentItem. Which contact this child
        // shows does not matter, as only the number chosen is checked; value(0) gives null for an
        // empty list.
        auto* firstRow = list->property("contentItem").value<QQuickItem*>()->childItems().value(0);
        m_app->tap(firstRow);
        QCOMPARE(group->candidates()->selectedUserIds().size(), 1);
        QCOMPARE(group->counterText(), u"Выбрано: 1"_s);
        m_app->setDark(true);
        // The sheet keeps its light colours in the dark theme, its main button included.
        QCOMPARE(button->property("fillColor").value<QColor>(), QColor::fromRgba(0xFFDE8644));
        m_app->saveScreen(u"create-group-in-dark-theme.png"_s);

        m_app->tap(button);
        // The service picks the room id, so only the start of the route can be compared.
        QTRY_VERIFY(m_app->context().appRouter()->location().startsWith(u"/chat/group_"_s));
        // The sheet has to be destroyed, not merely hidden: the lookup must find nothing.
        QTRY_VERIFY(m_screen->findChild<QObject*>(u"createGroupSheet"_s) == nullptr);
    }

    void notificationsSheetOpensTheAuthorsProfile_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void notificationsSheetOpensTheAuthorsProfile() {
        QFETCH(bool, dark);
        m_app->setDark(dark);
        m_app->saveScreen(dark ? u"inbox-dark.png"_s : u"inbox-light.png"_s);
        m_app->tap(find(u"bellButton"_s));
        auto* sheet = m_screen->findChild<QObject*>(u"notificationsSheet"_s);
        QTRY_VERIFY(sheet->property("opened").toBool());
        // Escape closes it; the bell opens it again.
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        // Waits for the sheet to be gone before the bell is tapped again, so the second opening
        // really starts from a closed sheet.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        m_app->tap(find(u"bellButton"_s));
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* cards = sheet->findChild<QQuickItem*>(u"notificationCards"_s);
        QVERIFY(cards->property("count").toInt() >= 1);
        m_app->saveScreen(dark ? u"notifications-dark.png"_s : u"notifications-light.png"_s);

        auto* controller = find<NotificationsSheetController>(u"notificationsSheetController"_s);
        // Taken from the first row before the tap, so the expected route comes from the model and
        // not from what the tap did.
        const QString actor =
            controller->items()
                ->data(controller->items()->index(0), NotificationListModel::ActorUserIdRole)
                .toString();
        m_app->tap(cards->property("contentItem").value<QQuickItem*>()->childItems().value(0));
        QTRY_COMPARE(m_app->context().appRouter()->location(), AppRouter::profileLocation(actor));
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }

    // Last: the service stops answering.
    void aFailedLoadFloatsANoticeForTwoSeconds() {
        m_app->stopAnswering();
        AppNotificationsLoader* notifications = m_app->notifications();
        // The load is made to fail before the bell is tapped, so the tap meets a loader that
        // already has its error.
        notifications->reload();
        QTRY_VERIFY(notifications->hasError());
        m_app->tap(find(u"bellButton"_s));
        auto* notice = find(u"floatingNotice"_s);
        QTRY_VERIFY(notice->isVisible());
        QElapsedTimer shown;
        // Started only after the notice has been seen, so the measured time comes out a little
        // short of the real one. That is why the lower limit below is 1900 ms and not 2000.
        shown.start();
        QCOMPARE(find(u"noticeText"_s)->property("text").toString(),
                 u"Не удалось загрузить уведомления: "_s + notifications->errorText());
        // A failed load shows the notice in place of the sheet, which must stay closed.
        QVERIFY(
            !m_screen->findChild<QObject*>(u"notificationsSheet"_s)->property("visible").toBool());
        m_app->saveScreen(u"notifications-failed.png"_s);
        // The upper limit: together with the check below, the notice has to last at least 1900 ms
        // and be gone within 4000 ms of this wait.
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 4000);
        QVERIFY2(shown.elapsed() >= 1900, qPrintable(QString::number(shown.elapsed())));
        m_screen.reset();
    }
};

QTEST_MAIN(InboxSheetsTest)
#include "tst_inboxsheets.moc"
