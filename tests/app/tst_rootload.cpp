/*
 * Starts the root object on in-memory platform layers and checks what the window shows: the
 * hand-over from the start-up screen to sign-in, pages and their parameters, the way back, saved
 * geometry, theme and the objects reachable from QML. A test prepares the platform first, because
 * the context takes it over by move; the engine then loads the root on that context. Most checks
 * poll, since pages change through the event loop, and the ones that do not poll demand that the
 * result is there at once. Slots run in declaration order, and the first and the last depend on
 * their places.
 */
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "notifications/PushMessaging.h"
#include "platform/SecureStore.h"
#include "support/AwaitTask.h"
#include "support/InMemoryPlatform.h"
#include "support/WarningLog.h"
#include "theme/AppTheme.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <coroutine>
#include <optional>

namespace {
// An empty mode writes nothing, so the app starts as if no theme had been chosen; "light" is
// stored as the user's earlier choice.
zelk::PlatformLayers inMemoryPlatform(const QString& storedThemeMode) {
    zelk::PlatformLayers platform =
        zelk::test::inMemoryPlatform(QUrl(QStringLiteral("http://127.0.0.1:1")));
    if (!storedThemeMode.isEmpty())
        platform.preferences->setString(QStringLiteral("zelk_theme_mode"), storedThemeMode);
    return platform;
}

// A credential store that takes every call and never answers.
class SilentSecureStore : public zelk::SecureStore {
public:
    explicit SilentSecureStore(std::chrono::milliseconds limit)
        : m_limit(limit) {}

    // The bound on how long start-up waits for this store; the test passes a short one to keep the
    // run quick.
    std::chrono::milliseconds timeLimit() const override { return m_limit; }
    QCoro::Task<std::optional<QString>> read(QString) override {
        // Suspends for good, so the return below is never reached; it gives the coroutine its
        // result type's value.
        co_await Unanswered{};
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_await Unanswered{}; }
    QCoro::Task<> remove(QString) override { co_await Unanswered{}; }

private:
    // An awaitable that is never ready and drops the handle it is given. With nobody holding the
    // handle, nothing can resume the coroutine.
    struct Unanswered {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    std::chrono::milliseconds m_limit;
};

// A credential store that answers from elsewhere, as one working on a thread of its own does:
// its answers come through the event queue. Nothing is stored.
class QueuedSecureStore : public zelk::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        // The caller gets an unfinished task first, and the empty answer on a later turn of the
        // event loop.
        co_await Queued{};
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_await Queued{}; }
    QCoro::Task<> remove(QString) override { co_await Queued{}; }

private:
    // Always suspends, then resumes through the application's event queue. It therefore needs an
    // application object and a running event loop.
    struct Queued {
        bool await_ready() const noexcept { return false; }
        // The queued connection matters: an automatic one would resume the coroutine right here on
        // the same thread, and the store would answer at once like the default one. The handle is
        // captured by value, so the lambda does not refer back to this awaiter.
        void await_suspend(std::coroutine_handle<> waiter) const {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        void await_resume() const noexcept {}
    };
};
} // namespace

// The root object on an in-memory composition root, offscreen: it loads without a single
// QML warning and presents what the router asks for.
class RootLoadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<zelk::AppContext> m_context;
    // Declared after the context so that the QML objects are destroyed before what they use.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::optional<zelk::test::WarningLog> m_warnings;

    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }

    // The router's top page: an opaque frame holding the screen.
    QQuickItem* currentFrame() const {
        auto* view = window()->findChild<QQuickItem*>(QStringLiteral("routerView"));
        // Null while the view is absent or has no page, so the polling checks can call this during
        // start-up.
        return view ? view->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    // The page is fully shown once its transition is over and the view takes input again.
    bool pageSettled() const {
        QQuickItem* frame = currentFrame();
        const auto* view = window()->findChild<QQuickItem*>(QStringLiteral("routerView"));
        // The view is read last, after the frame has been found to exist, which implies that the
        // view does too. Opacity and position are compared exactly: a frame at 0.98 opacity or a
        // fraction of a pixel off is still moving.
        return frame && frame->isVisible() && frame->opacity() == 1.0 && frame->x() == 0.0 &&
               !view->property("busy").toBool();
    }

    // The screen the router's top page shows.
    QQuickItem* currentScreen() const {
        QQuickItem* frame = currentFrame();
        // The frame's first child holds the screen in its "item" property, which stays null until
        // the screen is loaded.
        const auto children = frame ? frame->childItems() : QList<QQuickItem*>{};
        return children.isEmpty() ? nullptr
                                  : children.first()->property("item").value<QQuickItem*>();
    }

    void startApp(const QString& storedThemeMode) { startAppOn(inMemoryPlatform(storedThemeMode)); }

    // Takes the platform by value and moves it on, so a test that wants another credential store
    // has to put it in before this call.
    void startAppOn(zelk::PlatformLayers platform) {
        m_context = std::make_unique<zelk::AppContext>(std::move(platform));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));
        QVERIFY(window());
    }

private slots:
    // Installs just the log; each test starts the app itself, because the platforms differ.
    void init() { m_warnings.emplace(); }

    void cleanup() {
        // The reverse of the order of construction: QML objects, then the context they use, then
        // the log, which is still in place while the other two are torn down.
        m_engine.reset();
        m_context.reset();
        m_warnings.reset();
    }

    // Runs first: no other start-up has registered the handler yet.
    void registersTheBackgroundPushHandler() {
        // One instance serves the whole process, so a handler registered by an earlier test would
        // still be there and fail the next check.
        zelk::PushMessaging& push = zelk::PushMessaging::instance();
        QVERIFY(!push.hasBackgroundMessageHandler());
        startApp({});
        QVERIFY(push.hasBackgroundMessageHandler());
        // Start-up registers the handler but leaves messaging uninitialised; the first background
        // message brings that about.
        QVERIFY(!push.isInitialized());

        zelk::test::awaitValue(push.deliverBackgroundMessage({.messageId = "m1", .data = {}}));
        QVERIFY(push.isInitialized());
        // A second message finds messaging already initialised and has to pass without a warning.
        zelk::test::awaitValue(push.deliverBackgroundMessage({.messageId = "m2", .data = {}}));
        QVERIFY(push.isInitialized());
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    // The start-up screen comes first. A store that answered while the root compiled (at once,
    // or through the event queue as one on its own thread does) has it hand over before the
    // window shows, so the first frame already shows the sign-in form at the window's size.
    void opensTheWindowAtBootstrap_data() {
        // Each row is a separate run of the test below, with its own init() and cleanup().
        QTest::addColumn<bool>("queuedAnswers");
        QTest::newRow("answers at once") << false;
        QTest::newRow("answers through the event queue") << true;
    }

    void opensTheWindowAtBootstrap() {
        QFETCH(bool, queuedAnswers);
        zelk::PlatformLayers platform = inMemoryPlatform({});
        if (queuedAnswers)
            platform.secureStore = std::make_unique<QueuedSecureStore>();
        // Built by hand instead of through startAppOn(), because the router has to be watched
        // before the root object loads; otherwise the move to /bootstrap would be missed.
        m_context = std::make_unique<zelk::AppContext>(std::move(platform));
        zelk::AppRouter* router = m_context->appRouter();
        QStringList visited;
        connect(router, &zelk::AppRouter::locationChanged, this,
                [&visited, router] { visited << router->location(); });
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));

        // No polling here: both moves must have happened by the time start() returns. In the
        // queued row this means that the store's answer was delivered during start(), before the
        // test runs the event loop again.
        QCOMPARE(visited, (QStringList{QStringLiteral("/bootstrap"), QStringLiteral("/signin")}));
        QVERIFY(currentScreen());
        QVERIFY(currentScreen()->findChild<QQuickItem*>(QStringLiteral("loginField")));
        // Also compared at once, so a screen that gets its size after the first frame fails.
        QCOMPARE(currentScreen()->width(), qreal(window()->width()));
        QCOMPARE(window()->title(), QStringLiteral("ZELK Messenger"));
        QTRY_VERIFY(pageSettled());
        // The dark background: with no stored mode the app opens in the same colour that the
        // toggle test expects after leaving light mode.
        QCOMPARE(window()->color(), QColor::fromRgba(0xFF121009));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    // A credential store that never answers holds the start-up screen, which shows its
    // indicator once the wait lasts, for no longer than the store's time limit; then the
    // sign-in form appears.
    void silentCredentialStoreEndsAtSignIn() {
        // Long enough for the waiting indicator to appear before the limit runs out, which the
        // checks below rely on.
        constexpr std::chrono::milliseconds limit{1500};
        zelk::PlatformLayers platform = inMemoryPlatform({});
        platform.secureStore = std::make_unique<SilentSecureStore>(limit);
        // Started before the app, so the measured time includes the whole wait and cannot come out
        // shorter than it.
        QElapsedTimer clock;
        clock.start();
        startAppOn(std::move(platform));
        zelk::AppRouter* router = m_context->appRouter();
        QCOMPARE(router->location(), QStringLiteral("/bootstrap"));
        // Looks the indicator up again on each poll, since the screen may not be loaded on the
        // first ones.
        const auto indicatorShown = [this] {
            QQuickItem* screen = currentScreen();
            auto* waiting = screen
                                ? screen->findChild<QQuickItem*>(QStringLiteral("bootstrapWaiting"))
                                : nullptr;
            return waiting && waiting->isVisible();
        };
        QTRY_VERIFY(indicatorShown());
        // The indicator must appear while the app is still waiting, not as it moves on.
        QCOMPARE(router->location(), QStringLiteral("/bootstrap"));
        // 1500 ms for the limit plus 5000 ms to spare, so 6500 ms in all before the test gives up.
        QTRY_COMPARE_WITH_TIMEOUT(router->location(), QStringLiteral("/signin"),
                                  int(limit.count()) + 5000);
        // The other side of the bound: giving up early would be wrong too.
        QVERIFY(clock.elapsed() >= limit.count());
        QTRY_VERIFY(currentScreen() &&
                    currentScreen()->findChild<QQuickItem*>(QStringLiteral("loginField")));
        QTRY_VERIFY(pageSettled());
        // Giving up on the store is expected to log this line. It is taken out so that the check
        // below still catches other warnings.
        m_warnings->removeIf(
            [](const QString& line) { return line.contains("credential store did not answer"); });
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void screensGetTheirDecodedParameters() {
        startApp({});
        // After the start-up screen has handed over, so that it replaces nothing pushed here.
        QTRY_COMPARE(m_context->appRouter()->location(), QStringLiteral("/signin"));
        // The slash, the spaces and the Cyrillic letters all need encoding inside a location. An
        // unencoded slash would split the id into two path segments, so getting the same string
        // back shows that encoding and decoding match.
        const QString roomId = QStringLiteral("group/общий чат 1");
        m_context->appRouter()->go(QStringLiteral("/chats"));
        m_context->appRouter()->push(zelk::AppRouter::chatLocation(roomId));
        QTRY_COMPARE(currentScreen() ? currentScreen()->property("roomId").toString() : QString(),
                     roomId);
        // The transition is left to finish before going back, so the two page changes do not
        // overlap.
        QTRY_VERIFY(pageSettled());

        QVERIFY(m_context->appRouter()->back());
        QTRY_COMPARE(window()->findChild<QQuickItem*>("routerView")->property("depth").toInt(), 1);
        // Checked before the next step, because the unknown location is expected to log one
        // warning of its own.
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));

        m_context->appRouter()->go(QStringLiteral("/nowhere"));
        QTRY_COMPARE(currentScreen() ? currentScreen()->property("message").toString() : QString(),
                     QStringLiteral("No route for location: /nowhere"));
        QTRY_VERIFY(pageSettled());
        // Exactly the one for the unknown route.
        QCOMPARE(m_warnings->size(), 1);
    }

    // A screen not built yet still leads back: to the page below, else to the inbox.
    void placeholderPagesLeadBack() {
        startApp({});
        // The Escape key below reaches the screen only in an active window.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        zelk::AppRouter* router = m_context->appRouter();
        QTRY_COMPARE(router->location(), QStringLiteral("/signin"));
        QTRY_VERIFY(pageSettled());
        router->push(zelk::AppRouter::chatLocation(QStringLiteral("room-1")));
        QTRY_VERIFY(currentScreen() && currentScreen()->property("roomId") == "room-1");
        // The button's position is read next, and it would be off while the page is still sliding
        // in.
        QTRY_VERIFY(pageSettled());
        auto* back = currentScreen()->findChild<QQuickItem*>(QStringLiteral("backButton"));
        QVERIFY(back);
        // The click is sent to the window, so the button's middle is converted from its own
        // coordinates to the scene's.
        const QPointF centre = back->mapToScene({back->width() / 2, back->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(router->location(), QStringLiteral("/signin"));
        QTRY_VERIFY(pageSettled());

        // Alone on the stack, Escape goes to the inbox.
        router->go(zelk::AppRouter::chatLocation(QStringLiteral("room-2")));
        QTRY_VERIFY(currentScreen() && currentScreen()->property("roomId") == "room-2");
        QTRY_VERIFY(pageSettled());
        // The key goes to whatever has focus, so the screen must have it before the press.
        QTRY_VERIFY(currentScreen()->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(router->location(), QStringLiteral("/chats"));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    // The offscreen screen is 800 x 600: lower than the window likes to be.
    void opensWithinTheScreenWhereItWasLeft() {
        startApp({});
        // The window system may still adjust the geometry until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        const QRect screenArea = window()->screen()->availableGeometry();
        QVERIFY(screenArea.contains(window()->geometry()));
        // Moved right and narrowed: the window already takes the screen's whole height.
        const QRect moved = window()->geometry().adjusted(20, 0, -60, 0);
        // The left edge moves 20 to the right and the right edge 60 to the left. A window 800 wide
        // at x 0 would become 720 wide at x 20 and end at 740, still within the screen.
        QSignalSpy resized(window(), &QWindow::widthChanged);
        window()->setGeometry(moved);
        // The app must have seen the new size before it is started again.
        QTRY_VERIFY(!resized.isEmpty());

        // A second start on the same context: the old window is gone with its engine, so its place
        // can come back only through what the context kept.
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));
        // Compared at once: the window has to open in the old place, not move there later.
        QCOMPARE(window()->geometry(), moved);
        QVERIFY(window()->isVisible());
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void followsTheStoredAndToggledThemeMode() {
        startApp(QStringLiteral("light"));
        // Not polled, so the stored mode has to be applied during start-up, without a switch from
        // the default colour.
        QCOMPARE(window()->color(), QColor::fromRgba(0xFFFFFAF5));

        m_context->themeModeProvider()->toggle();
        QTRY_COMPARE(window()->color(), QColor::fromRgba(0xFF121009));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void themedControlsLoadWithoutWarnings() {
        startApp({});
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Zelk
            Column {
                width: 320
                ZelkTextField { label: "Логин"; text: "alice" }
                ZelkTextField { placeholderText: "Пароль" }
                ZelkMainButton { text: "Войти" }
                ZelkOutlinedButton { text: "Создать аккаунт" }
                ZelkTextButton { text: "Отмена" }
                ZelkCard { width: 200; height: 80 }
                ZelkDialog { id: dialog; title: "Удалить?" }
                ZelkBottomSheet { id: sheet; height: 200 }
                ZelkMenu { id: menu; Action { text: "Новый контакт" } }
                Component.onCompleted: { dialog.open(); sheet.open(); menu.open(); }
            })",
                          QUrl(QStringLiteral("qrc:/controls-check.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The visual parent is set at creation, so the popups opened in Component.onCompleted
        // already have a window to open in.
        std::unique_ptr<QObject> controls(component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue(window()->contentItem())}}));
        QVERIFY2(controls, qPrintable(component.errorString()));
        // Lets the opened popups run their bindings and transitions, which can raise warnings
        // after creation.
        QTest::qWait(50);
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }
    // Screens bind to the lifecycle and hand tapped links to the opener through AppContext.
    void platformLayersAreReachableFromQml() {
        startApp({});
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQml
            import Zelk
            QtObject {
                readonly property bool foreground: AppContext.appLifecycle.foreground
                function open(address) { return AppContext.urlOpener.open(address) }
            })",
                          QUrl(QStringLiteral("qrc:/platform-check.qml")));
        std::unique_ptr<QObject> check(component.create());
        QVERIFY2(check, qPrintable(component.errorString()));
        QVERIFY(check->property("foreground").toBool());
        // The cast is unchecked and relies on the in-memory platform supplying this class.
        static_cast<zelk::InMemoryAppLifecycle*>(m_context->appLifecycle())->setForeground(false);
        // Read straight after the change, so the binding has to follow the lifecycle's signal
        // directly.
        QVERIFY(!check->property("foreground").toBool());

        // The QML function has untyped parameters, so the argument and the result both travel as
        // QVariant. The call stays on one thread and is therefore direct, which is what fills in
        // the return value.
        const auto open = [&check](const QString& address) {
            QVariant opened;
            QMetaObject::invokeMethod(check.get(), "open", Q_RETURN_ARG(QVariant, opened),
                                      Q_ARG(QVariant, QVariant(address)));
            return opened.toBool();
        };
        QVERIFY(open(QStringLiteral("https://example.com/a")));
        // The opener has to refuse a file address, and the list checked below must not contain it.
        QVERIFY(!open(QStringLiteral("file:///etc/passwd")));
        QCOMPARE(static_cast<zelk::InMemoryUrlOpener*>(m_context->urlOpener())->opened(),
                 QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    // Runs last: it ends the application's event loop.
    void closingTheWindowQuits() {
        startApp({});
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // Deferred until exec() is running, because a quit before the loop starts would have no
        // effect.
        QTimer::singleShot(0, window(), [this] { window()->close(); });
        // Ends the loop with code 1 if closing the window does not, so the test fails after five
        // seconds instead of hanging.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QGuiApplication::exec(), 0);
        QCOMPARE(lastClosed.size(), 1);
    }
};

// Creates the GUI application that the window and the event-loop tests need, then runs the slots
// in order.
QTEST_MAIN(RootLoadTest)
#include "tst_rootload.moc"
