/*
 * Drives the chats and calls screens in a live window against a test server, checking both the C++
 * controllers and what the QML items show. initTestCase builds the shared chain once: server,
 * signed-in session, engine and window, inbox, notifications loader. A test creates a screen
 * inside the window's content item, finds items by object name, clicks them, then reads
 * ChatsController or the router's location. A message handler gathers warnings into a list that is
 * emptied before a test and checked at its end. The route and the theme carry over from one test
 * to the next.
 */
#include "TestServer.h"

#include "api/AppNotificationsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/inbox/InboxController.h"
#include "core/inbox/SessionLoaders.h"
#include "features/chats/ChatsController.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"
#include "support/AwaitTask.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// At file scope because a Qt message handler is a plain function pointer and cannot carry a test
// object.
QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Warnings, criticals and fatals count, except under the category "zelk.server", whose log
    // lines must not fail a screen test. qstrcmp also accepts a null category.
    if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "zelk.server") != 0)
        warnings << message;
    if (type == QtFatalMsg)
        previousHandler(type, context, message);
}
} // namespace

// The inbox and calls screens, offscreen, on the demo service signed in as "demo": they load
// without a QML warning, show the demo conversations and react to taps. With
// ZELK_SCREENS_DIR set, the inbox is also saved as PNG files in both themes.
class ChatsScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<InboxController> m_inbox;
    // The loader's lambda keeps a raw pointer to this object, so it has to exist for as long as
    // m_notifications can compute.
    std::unique_ptr<AppNotificationsApi> m_notificationsApi;
    std::unique_ptr<AppNotificationsLoader> m_notifications;

    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }

    // Loads a QML file by its path below qrc:/Zelk/ and gives the caller ownership; when the
    // test's pointer goes out of scope, the screen leaves the window. Returns null if the
    // component fails to load.
    std::unique_ptr<QQuickItem> create(const QString& path, const QVariantMap& properties = {}) {
        QQmlComponent component(m_engine.get(), QUrl(u"qrc:/Zelk/"_s + path));
        QVariantMap initial = properties;
        // Initial properties are set before the component completes, so the screen already has its
        // size and visual parent when its completion handlers run. They replace entries of the
        // same name in `properties`.
        initial.insert(u"parent"_s, QVariant::fromValue(window()->contentItem()));
        initial.insert(u"width"_s, window()->width());
        initial.insert(u"height"_s, window()->height());
        // Lifts the screen above siblings with a lower z, such as the app's own page, so that
        // clicks land on it.
        initial.insert(u"z"_s, 10);
        std::unique_ptr<QQuickItem> item(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial)));
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        return item;
    }

    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its body
    // goes on.
    void tap(QQuickItem* item) {
        QVERIFY(item);
        // The click needs window coordinates. A 40 by 40 item at scene position (370, 10) is
        // clicked at (390, 30).
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    void saveScreen(const QString& name) {
        const QString dir = qEnvironmentVariable("ZELK_SCREENS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // Keeps the event loop running so that pending drawing gets done before the grab. Runs
        // without ZELK_SCREENS_DIR return earlier and do not pay for the wait.
        QTest::qWait(400);
        QVERIFY(window()->grabWindow().save(QDir(dir).filePath(name)));
    }

private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(collectWarnings);
        server::DevServerOptions options;
        options.demo = true;
        m_server = std::make_unique<TestServer>(options);
        const TestUser demo = m_server->signIn(u"demo"_s, u"zelk-demo"_s);

        auto preferences = std::make_unique<InMemoryPreferences>();
        // Must be stored before the preferences move into the context, so that the screens start
        // light and one toggle gives the dark picture.
        preferences->setString(u"zelk_theme_mode"_s, u"light"_s);
        m_context = std::make_unique<AppContext>(PlatformLayers{
            .secureStore = std::make_unique<InMemorySecureStore>(),
            .preferences = std::move(preferences),
            .channels = nullptr,
            .serverUrl = m_server->baseUrl(),
            .launchLocation = u"/"_s,
        });
        SessionController* session = m_context->sessionProvider();
        // Saving waits for the restore to end, so the two do not compete over the session's state.
        QTRY_VERIFY(session->state().hasRestored);
        await(session->save(Session{.authToken = demo.token,
                                    .userId = demo.userId,
                                    .deviceId = demo.deviceId,
                                    .deviceName = u"ZELK test"_s,
                                    .hasRestored = true}));

        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));
        QVERIFY(window());
        // Has to come before the first create(), which copies the window's size as plain numbers
        // and does not follow later resizing.
        window()->resize(420, 860);
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));

        m_inbox = std::make_unique<InboxController>(*m_context->apiClientProvider(), *session);
        m_notificationsApi = std::make_unique<AppNotificationsApi>(m_context->apiClientProvider());
        m_notifications = std::make_unique<AppNotificationsLoader>(
            *session, [api = m_notificationsApi.get()](Session current) {
                return loadAppNotifications(api, current);
            });
        // An empty failure text means the refresh succeeded. Waiting here lets the tests read rows
        // straight after creating a screen.
        QVERIFY(await(m_inbox->refresh()).failureText().isEmpty());
        QTRY_VERIFY(!m_notifications->isLoading());
    }

    // Also drops whatever was collected during initTestCase, so a test answers only for its own
    // warnings.
    void init() { warnings.clear(); }

    void cleanupTestCase() {
        // Users go before what they use: the engine with its QML objects, then the loaders, the
        // context, and the server last. The handler stays in place until the end and so covers the
        // teardown too.
        m_engine.reset();
        m_notifications.reset();
        m_inbox.reset();
        m_context.reset();
        m_server.reset();
        qInstallMessageHandler(previousHandler);
    }

    void inboxShowsTheDemoConversations() {
        auto screen = create(u"features/chats/ChatsScreen.qml"_s,
                             {{u"inbox"_s, QVariant::fromValue(m_inbox.get())},
                              {u"notifications"_s, QVariant::fromValue(m_notifications.get())}});
        QVERIFY(screen);
        auto* chats = screen->findChild<ChatsController*>(u"chatsController"_s);
        QVERIFY(chats);
        QVERIFY(chats->rows()->count() >= 3);
        auto* list = screen->findChild<QQuickItem*>(u"chatList"_s);
        // The controller's rows are there at once, but the QML list may take its count a little
        // later, hence the polling.
        QTRY_VERIFY(list->property("count").toInt() >= 3);
        QCOMPARE(chats->bellText(), QString::number(chats->unreadNotifications()));
        saveScreen(u"chats-light.png"_s);

        // Groups tab by tap, then the search opened and filled.
        const int all = chats->rows()->count();
        chats->setSelectedTab(ChatsController::GroupsTab);
        // Strictly fewer, so the demo data must hold at least one conversation outside the groups
        // tab.
        QVERIFY(chats->rows()->count() < all);
        chats->setSelectedTab(ChatsController::AllTab);
        tap(screen->findChild<QQuickItem*>(u"searchButton"_s));
        QVERIFY(chats->searchOpen());
        auto* search = screen->findChild<QQuickItem*>(u"searchField"_s);
        // Stands in for typing. The next check does not wait, so the field must pass its text to
        // the controller synchronously.
        search->setProperty("text", u"qqqq"_s);
        QCOMPARE(chats->searchText(), u"qqqq"_s);
        QCOMPARE(chats->rows()->count(), 0);
        auto* message = screen->findChild<QQuickItem*>(u"listMessage"_s);
        QCOMPARE(message->property("text").toString(), u"Ничего не найдено"_s);
        tap(screen->findChild<QQuickItem*>(u"clearSearch"_s));
        // Clearing empties the search but leaves it open; the second tap on the search button is
        // what closes it.
        QCOMPARE(chats->rows()->count(), all);

        m_context->themeModeProvider()->toggle();
        tap(screen->findChild<QQuickItem*>(u"searchButton"_s));
        QVERIFY(!chats->searchOpen());
        saveScreen(u"chats-dark.png"_s);
        // Back to light, since the theme is shared with the tests that follow.
        m_context->themeModeProvider()->toggle();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void tappingARowOpensItsChat() {
        // No notifications loader is given, so the screen must also load without warnings when
        // that property is unset.
        auto screen = create(u"features/chats/ChatsScreen.qml"_s,
                             {{u"inbox"_s, QVariant::fromValue(m_inbox.get())}});
        auto* chats = screen->findChild<ChatsController*>(u"chatsController"_s);
        auto* list = screen->findChild<QQuickItem*>(u"chatList"_s);
        QTRY_VERIFY(list->property("count").toInt() > 0);
        auto* firstRow = list->property("contentItem").value<QQuickItem*>()->childItems().value(0);
        QVERIFY(firstRow);
        // Read before the tap, so the expected route does not depend on what the tap changes.
        const QString roomId = chats->rows()->contactAt(0).roomId;
        tap(firstRow);
        QTRY_COMPARE(m_context->appRouter()->location(), AppRouter::chatLocation(roomId));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void callsBackButtonAlwaysGoesToTheInbox() {
        // In a full run the previous test leaves the app in a chat, and the back button must still
        // lead to /chats.
        m_context->appRouter()->go(u"/calls"_s);
        auto screen = create(u"features/calls/CallsScreen.qml"_s);
        QVERIFY(screen);
        saveScreen(u"calls.png"_s);
        tap(screen->findChild<QQuickItem*>(u"backButton"_s));
        QTRY_COMPARE(m_context->appRouter()->location(), u"/chats"_s);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
};

QTEST_MAIN(ChatsScreenTest)
#include "tst_chatsscreen.moc"
