/*
 * Tests the inbox search, the group creation sheet and the notifications sheet by clicking and
 * typing in a live window against a test server. The server, session, engine and inbox are built
 * once, while init gives each test a new screen in the light theme and cleanup destroys it and
 * then checks the collected warnings. The app's own pages stay hidden so that input reaches the
 * test's screen; only the focus test shows them for a while. Results are read from the
 * controllers, the sheets' properties and the router's location. A screen keeps using the
 * notifications loader it was given, so that loader must outlive it.
 */
#include "TestServer.h"

#include "api/AppNotificationsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/SessionLoaders.h"
#include "features/chats/ChatsController.h"
#include "features/chats/CreateGroupController.h"
#include "features/chats/NotificationsSheetController.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"
#include "support/AwaitTask.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <stdexcept>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// Filled by the message handler, a plain function without access to the test object, and checked
// in cleanup.
QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Messages of the "zelk.server" category are left out at any level: the server's logging is
    // not a fault of the QML under test.
    if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "zelk.server") != 0)
        warnings << message;
    if (type == QtFatalMsg)
        previousHandler(type, context, message);
}
} // namespace

// The inbox's search field and its two sheets, offscreen on the demo service signed in as
// "demo": they load without a QML warning and their taps reach the routes. With
// ZELK_SCREENS_DIR set, the sheets are also saved as PNG files.
class InboxSheetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<InboxController> m_inbox;
    std::unique_ptr<AppNotificationsApi> m_notificationsApi;
    std::unique_ptr<AppNotificationsLoader> m_notifications;
    // The screen of the running test. Owned here rather than by the window, whose content item is
    // only its visual parent.
    std::unique_ptr<QQuickItem> m_screen;

    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }

    // A fresh inbox screen over the test's inbox and the given notifications loader.
    void showInbox(AsyncLoaderBase* notifications) {
        // The old screen goes first, so two of them do not lie on top of each other at the same z.
        m_screen.reset();
        QQmlComponent component(m_engine.get(),
                                QUrl(u"qrc:/Zelk/features/chats/ChatsScreen.qml"_s));
        const QVariantMap initial = {
            {u"parent"_s, QVariant::fromValue(window()->contentItem())},
            {u"width"_s, window()->width()},
            {u"height"_s, window()->height()},
            {u"z"_s, 10},
            {u"inbox"_s, QVariant::fromValue(m_inbox.get())},
            {u"notifications"_s, QVariant::fromValue(notifications)},
        };
        m_screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
        QVERIFY2(m_screen, qPrintable(component.errorString()));
    }

    // Searches below the current screen only, so items of the same name on the app's own page are
    // not found. Gives null when nothing matches.
    template <typename T = QQuickItem> T* find(const QString& name) const {
        return m_screen->findChild<T*>(name);
    }

    void tap(QQuickItem* item) {
        QVERIFY(item);
        // Visibility includes the parents'. Without this check, a click meant for a hidden item
        // would hit whatever lies at that spot.
        QVERIFY(item->isVisible());
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    void saveScreen(const QString& name) {
        const QString dir = qEnvironmentVariable("ZELK_SCREENS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // Lets the rows' colour animation after a theme switch finish.
        QTest::qWait(1000);
        QVERIFY(window()->grabWindow().save(QDir(dir).filePath(name)));
    }

    // Toggles only when the current theme differs, so repeating a call with the same value changes
    // nothing.
    void setDark(bool dark) {
        ThemeModeController* mode = m_context->themeModeProvider();
        if ((mode->state() == ThemeModeController::Mode::Dark) != dark)
            mode->toggle();
    }

private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(collectWarnings);
        server::DevServerOptions options;
        options.demo = true;
        m_server = std::make_unique<TestServer>(options);
        const TestUser demo = m_server->signIn(u"demo"_s, u"zelk-demo"_s);

        auto preferences = std::make_unique<InMemoryPreferences>();
        preferences->setString(u"zelk_theme_mode"_s, u"light"_s);
        m_context = std::make_unique<AppContext>(PlatformLayers{
            .secureStore = std::make_unique<InMemorySecureStore>(),
            .preferences = std::move(preferences),
            .channels = nullptr,
            .serverUrl = m_server->baseUrl(),
            .launchLocation = u"/"_s,
        });
        SessionController* session = m_context->sessionProvider();
        // The save below must not overlap with the restore that the new context starts with.
        QTRY_VERIFY(session->state().hasRestored);
        await(session->save(Session{.authToken = demo.token,
                                    .userId = demo.userId,
                                    .deviceId = demo.deviceId,
                                    .deviceName = u"ZELK test"_s,
                                    .hasRestored = true}));

        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));
        QVERIFY(window());
        window()->resize(420, 860);
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // Only the screens made here take taps and keys, not the app's own page.
        for (QQuickItem* page : window()->contentItem()->childItems())
            page->setVisible(false);

        m_inbox = std::make_unique<InboxController>(*m_context->apiClientProvider(), *session);
        m_notificationsApi = std::make_unique<AppNotificationsApi>(m_context->apiClientProvider());
        m_notifications = std::make_unique<AppNotificationsLoader>(
            *session, [api = m_notificationsApi.get()](Session current) {
                return loadAppNotifications(api, current);
            });
        // Both the inbox and the notifications are loaded before the first test, so a tap on the
        // bell finds finished data.
        QVERIFY(await(m_inbox->refresh()).failureText().isEmpty());
        QTRY_VERIFY(!m_notifications->isLoading());
    }

    void init() {
        // Cleared before the screen is built, so warnings from loading it count against the test.
        warnings.clear();
        // Undoes the dark theme a previous test or data row may have left behind.
        setDark(false);
        showInbox(m_notifications.get());
    }

    void cleanup() {
        // Destroyed before the check, so warnings raised while the screen is torn down fail the
        // test as well.
        m_screen.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void cleanupTestCase() {
        // The engine goes before the controllers and context its QML uses, and the server after
        // its clients. cleanup has already destroyed the last screen.
        m_engine.reset();
        m_notifications.reset();
        m_inbox.reset();
        m_context.reset();
        m_server.reset();
        qInstallMessageHandler(previousHandler);
    }

    // On the app's own inbox page, inside its router's page stack.
    void openingTheSearchFocusesItsField() {
        // Must precede the child list below, which then holds just the app's own pages, and it
        // uncovers them for the clicks.
        m_screen.reset();
        const QList<QQuickItem*> pages = window()->contentItem()->childItems();
        for (QQuickItem* page : pages)
            page->setVisible(true);
        m_context->appRouter()->go(u"/chats"_s);
        QQuickWindow* app = window();
        QTRY_VERIFY(app->findChild<QQuickItem*>(u"searchButton"_s));
        // The button can exist while its page is still moving into place, and a tap computes its
        // position only once.
        QTest::qWait(300);
        tap(app->findChild<QQuickItem*>(u"searchButton"_s));
        auto* field = app->findChild<QQuickItem*>(u"searchField"_s);
        QTRY_VERIFY(field->hasActiveFocus());
        // The keys go to the window, not to the field, so "zzzz" reaches the controller only if
        // the field really has the focus.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(window(), 'z');
        QCOMPARE(app->findChild<ChatsController*>(u"chatsController"_s)->searchText(), u"zzzz"_s);
        m_context->appRouter()->go(u"/calls"_s);
        // Hides the same pages again, so that later tests' screens get the input.
        for (QQuickItem* page : pages)
            page->setVisible(false);
    }

    void createGroupSheetValidatesThenOpensTheNewGroup() {
        auto* chats = find<ChatsController>(u"chatsController"_s);
        // Opens the sheet through the controller, without going through a menu.
        chats->handleAction(ChatsController::CreateGroupAction);
        // Looked up as a plain QObject, which also fits a popup, as Qt Quick Controls popups are
        // not QQuickItems. The sheet must exist as soon as the action returns; only its opening is
        // waited for.
        auto* sheet = m_screen->findChild<QObject*>(u"createGroupSheet"_s);
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* group = sheet->findChild<CreateGroupController*>(u"createGroupController"_s);
        QVERIFY(group);
        QVERIFY(group->candidates()->rowCount() >= 2);
        saveScreen(u"create-group-light.png"_s);

        auto* button = sheet->findChild<QQuickItem*>(u"createGroupButton"_s);
        // The title is still empty, so this tap must stop at the error and leave the sheet open
        // for the steps below.
        tap(button);
        auto* error = sheet->findChild<QQuickItem*>(u"groupError"_s);
        QCOMPARE(error->property("text").toString(), u"Нужно название группы."_s);

        auto* title = sheet->findChild<QQuickItem*>(u"groupTitleField"_s);
        title->setProperty("text", u"Поход в горы"_s);
        // Compared without waiting: the text must reach the controller in the same call that sets
        // it.
        QCOMPARE(group->property("title").toString(), u"Поход в горы"_s);
        auto* list = sheet->findChild<QQuickItem*>(u"candidateList"_s);
        QTRY_VERIFY(list->property("count").toInt() >= 2);
        auto* firstRow = list->property("contentItem").value<QQuickItem*>()->childItems().value(0);
        // One tap selects one candidate, which must show both in the model's list of ids and in
        // the counter text.
        tap(firstRow);
        QCOMPARE(group->candidates()->selectedUserIds().size(), 1);
        QCOMPARE(group->counterText(), u"Выбрано: 1"_s);
        // Switches the theme while the sheet is open and filled in; the next init returns to
        // light.
        setDark(true);
        saveScreen(u"create-group-in-dark-theme.png"_s);

        tap(button);
        // Creation goes through the server, so the route is polled. Only the prefix is compared,
        // as the test does not know the new group's id.
        QTRY_VERIFY(m_context->appRouter()->location().startsWith(u"/chat/group_"_s));
        // The sheet object itself must be gone, not merely hidden.
        QTRY_VERIFY(m_screen->findChild<QObject*>(u"createGroupSheet"_s) == nullptr);
    }

    // Runs the test once per row, each time between init and cleanup, so both themes get a new
    // screen and their own warnings check.
    void notificationsSheetOpensTheAuthorsProfile_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void notificationsSheetOpensTheAuthorsProfile() {
        QFETCH(bool, dark);
        // init built the screen in the light theme, so the dark row also tests switching a screen
        // that is already shown.
        setDark(dark);
        saveScreen(dark ? u"inbox-dark.png"_s : u"inbox-light.png"_s);
        tap(find(u"bellButton"_s));
        auto* sheet = m_screen->findChild<QObject*>(u"notificationsSheet"_s);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* cards = sheet->findChild<QQuickItem*>(u"notificationCards"_s);
        QVERIFY(cards->property("count").toInt() >= 1);
        saveScreen(dark ? u"notifications-dark.png"_s : u"notifications-light.png"_s);

        auto* controller = find<NotificationsSheetController>(u"notificationsSheetController"_s);
        // Taken from the model's first row before the tap, to match the first card that is tapped
        // below.
        const QString actor =
            controller->items()
                ->data(controller->items()->index(0), NotificationListModel::ActorUserIdRole)
                .toString();
        tap(cards->property("contentItem").value<QQuickItem*>()->childItems().value(0));
        QTRY_COMPARE(m_context->appRouter()->location(), AppRouter::profileLocation(actor));
        // Unlike the group sheet, this one is expected to remain as a hidden object, so the
        // pointer is still good to read.
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }

    void aFailedLoadFloatsANoticeForTwoSeconds() {
        // Each load of this loader fails, so a tap on the bell has an error to show in place of
        // the sheet.
        AppNotificationsLoader failing(*m_context->sessionProvider(),
                                       [](Session) -> QCoro::Task<AppNotificationsResult> {
                                           throw std::runtime_error("service unavailable");
                                           // Not reached, but it makes the lambda a coroutine.
                                           // Without it, the exception would leave the call itself
                                           // instead of being stored in the returned task.
                                           co_return AppNotificationsResult{};
                                       });
        showInbox(&failing);
        tap(find(u"bellButton"_s));
        auto* notice = find(u"floatingNotice"_s);
        QTRY_VERIFY(notice->isVisible());
        QElapsedTimer shown;
        shown.start();
        QCOMPARE(find(u"noticeText"_s)->property("text").toString(),
                 u"Не удалось загрузить уведомления: service unavailable"_s);
        // The sheet object exists in the screen even now, but the failure must keep it closed.
        QVERIFY(
            !m_screen->findChild<QObject*>(u"notificationsSheet"_s)->property("visible").toBool());
        // When pictures are saved, this spends 1000 ms of the notice's two seconds, and the clock
        // counts them.
        saveScreen(u"notifications-failed.png"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 4000);
        // The clock starts when polling first sees the notice, slightly after it appeared, so a
        // two-second notice can measure a little less. 1900 leaves 100 ms for that.
        QVERIFY2(shown.elapsed() >= 1900, qPrintable(QString::number(shown.elapsed())));
        // The screen uses `failing`, a local that dies when this function returns, before cleanup
        // runs. So the screen has to go here.
        m_screen.reset();
    }
};

QTEST_MAIN(InboxSheetsTest)
#include "tst_inboxsheets.moc"
