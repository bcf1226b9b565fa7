// The start-up, sign-in and sign-up screens in the real window, offscreen: they load without
// a QML warning in both themes, keep the page frame's insets, and typing plus Enter signs in
// at the real service.
#include "AuthFixture.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "platform/InMemoryPreferences.h"
#include "support/WarningLog.h"
#include "theme/ThemeModeController.h"
#include "zelkcore.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace zelk;
using namespace zelk::test;

namespace {
// Mouse events take window coordinates, so the item's local centre is mapped to the scene: a 40 by
// 20 item, unscaled at (100, 50), gives (120, 60).
QPoint centreOf(const QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

// Each test starts the whole app through startApp() and then finds items by object name in the
// screen on show. Item pointers belong to one page and must be looked up again after a route
// change.
class AuthScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthFixture> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Optional so that init() can start an empty log for each test and cleanup() can end it.
    std::optional<zelk::test::WarningLog> m_warnings;
    // Every location the router went to, from the start.
    QStringList m_visited;

    // Null when nothing has loaded or the first root object is not a window, which startApp()
    // checks before going on.
    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }
    AppRouter& router() const { return *m_app->context().appRouter(); }

    QQuickItem* currentFrame() const {
        auto* view = window()->findChild<QQuickItem*>(QStringLiteral("routerView"));
        return view ? view->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    // Any missing link (view, frame, child or item) gives null instead of a crash, so
    // settledScreen() can poll this in the middle of a page change.
    QQuickItem* currentScreen() const {
        QQuickItem* frame = currentFrame();
        const auto children = frame ? frame->childItems() : QList<QQuickItem*>{};
        return children.isEmpty() ? nullptr
                                  : children.first()->property("item").value<QQuickItem*>();
    }
    // The screen of `location` once its page has fully come in.
    QQuickItem* settledScreen(const QString& location) {
        // On failure the QTRY macros run a bare return, which does not compile in a function that
        // returns a pointer; the lambdas take that return instead. The code then carries on and
        // may return null or another page's screen, with the test already marked as failed.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(router().location(), location, 10000); }();
        [&] {
            QTRY_VERIFY(currentFrame() && currentFrame()->opacity() == 1.0 && currentScreen());
        }();
        return currentScreen();
    }
    // Searches the current screen only: both forms have a submitButton, and a search of the whole
    // window could find the one on the page that is leaving.
    QQuickItem* child(const char* name) const {
        QQuickItem* screen = currentScreen();
        return screen ? screen->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }

    void startApp(const Session& stored = {}, const QString& themeMode = {}) {
        m_app = std::make_unique<AuthFixture>(stored);
        // The theme is written before the engine loads any QML, so the first page already comes up
        // in it.
        if (!themeMode.isEmpty())
            m_app->context().preferences().setString(QStringLiteral("zelk_theme_mode"), themeMode);
        m_visited.clear();
        // Connected before the app starts, so that /bootstrap is recorded as the first location.
        connect(&router(), &AppRouter::locationChanged, this,
                [this] { m_visited << router().location(); });
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, m_app->context()));
        QVERIFY(window());
        // Key events and the active-focus checks depend on the window being active.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    // Keys go to whichever item has focus, so the right field must be focused beforehand.
    // Characters outside Latin-1 become 0, so the text has to stay within it.
    void typeAndPressEnter(const QString& text) {
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
        QTest::keyClick(window(), Qt::Key_Return);
    }

private slots:
    void init() { m_warnings.emplace(); }

    void cleanup() {
        // The QML objects work with the context that m_app owns, so the engine has to go first.
        // The log goes last, after both.
        m_engine.reset();
        m_app.reset();
        m_warnings.reset();
    }

    void formsLoadInBothThemes_data() {
        QTest::addColumn<QString>("themeMode");
        QTest::addColumn<QString>("location");
        // Two themes by two routes make four rows, named like "light/signin".
        for (const char* mode : {"light", "dark"})
            for (const char* location : {"/signin", "/signup"})
                QTest::newRow(QByteArray(mode) + location) << mode << location;
    }

    void formsLoadInBothThemes() {
        QFETCH(QString, themeMode);
        QFETCH(QString, location);
        startApp({}, themeMode);
        // Start-up routing must settle first; otherwise its own step to /signin could come after
        // the go() below and undo it.
        settledScreen(QStringLiteral("/signin"));
        router().go(location);
        QQuickItem* screen = settledScreen(location);
        QVERIFY(screen);

        // The page frame's insets: 20 at the sides, 16 at the top.
        QQuickItem* login = child("loginField");
        QQuickItem* button = child("submitButton");
        QVERIFY(login && button);
        QCOMPARE(login->mapToItem(screen, QPointF(0, 0)).x(), 20.0);
        // An inset of 20 on each side takes 40 off the width: a screen 400 wide has a button 360
        // wide.
        QCOMPARE(button->width(), screen->width() - 40);
        QCOMPARE(button->height(), 54.0);
        // The login field takes focus by itself, which lets the other tests type without clicking
        // first.
        QVERIFY(login->hasActiveFocus());
        QVERIFY(!child("errorLabel")->isVisible());
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void typingAndEnterSignIn() {
        startApp();
        m_app->server().signUp(QStringLiteral("gina"));
        settledScreen(QStringLiteral("/signin"));
        QQuickItem* password = child("passwordField");
        QQuickItem* button = child("submitButton");

        typeAndPressEnter(QStringLiteral("gina"));
        // Enter in the login field only moves on to the password; it is Enter there that submits.
        QVERIFY(password->hasActiveFocus());
        // The trailing space is trimmed before sending, so the typed password still matches the
        // account.
        typeAndPressEnter(QStringLiteral("secret-pw "));
        // Busy until the answer comes: the button says so and is disabled.
        QCOMPARE(button->property("text").toString(), QStringLiteral("Входим..."));
        QVERIFY(!button->isEnabled());

        settledScreen(QStringLiteral("/chats"));
        const Session session = m_app->context().sessionProvider()->state();
        QCOMPARE(session.userId, QStringLiteral("gina"));
        QCOMPARE(m_app->storedSession().authToken, session.authToken);
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void refusalShowsTheLineAndFreesTheButton() {
        startApp();
        m_app->server().signUp(QStringLiteral("hugo"));
        settledScreen(QStringLiteral("/signin"));
        typeAndPressEnter(QStringLiteral("hugo"));
        typeAndPressEnter(QStringLiteral("wrong-pw"));
        QQuickItem* error = child("errorLabel");
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 10000);
        QCOMPARE(error->property("text").toString(), QStringLiteral("Неверный логин или пароль."));
        QQuickItem* button = child("submitButton");
        // Waited for, since the button may be freed slightly after the line appears.
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(button->property("text").toString(), QStringLiteral("Войти"));
        QCOMPARE(router().location(), QStringLiteral("/signin"));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void eyeFlipsThePasswordAndLinksSwitchForms() {
        startApp();
        settledScreen(QStringLiteral("/signin"));
        QQuickItem* password = child("passwordField");
        auto* eye = child("passwordVisibilityButton");
        QVERIFY(password && eye);
        QCOMPARE(password->property("echoMode").toInt(), 2); // TextInput.Password
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(eye));
        QCOMPARE(password->property("echoMode").toInt(), 0); // TextInput.Normal
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(eye));
        // The second click has to bring the hidden state back, so the button is a toggle and not a
        // one-way reveal.
        QCOMPARE(password->property("echoMode").toInt(), 2);

        // The position is computed at the moment of the click, so the page must have settled; on a
        // moving page the click could miss.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(child("switchButton")));
        settledScreen(QStringLiteral("/signup"));
        QCOMPARE(child("submitButton")->property("text").toString(),
                 QStringLiteral("Создать аккаунт"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(child("switchButton")));
        settledScreen(QStringLiteral("/signin"));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void signUpByKeyboard() {
        startApp();
        settledScreen(QStringLiteral("/signin"));
        router().go(QStringLiteral("/signup"));
        settledScreen(QStringLiteral("/signup"));
        // No click comes first, so the sign-up page too must put focus in its login field.
        typeAndPressEnter(QStringLiteral("ivan"));
        typeAndPressEnter(QStringLiteral("secret-pw"));
        QCOMPARE(child("submitButton")->property("text").toString(), QStringLiteral("Создаём..."));
        settledScreen(QStringLiteral("/chats"));
        QCOMPARE(m_app->context().sessionProvider()->state().userId, QStringLiteral("ivan"));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void storedSessionOpensTheInboxDirectly() {
        const Session stored{.authToken = QStringLiteral("t0k"),
                             .userId = QStringLiteral("jan"),
                             .deviceId = QStringLiteral("d1"),
                             .deviceName = {}};
        startApp(stored);
        settledScreen(QStringLiteral("/chats"));
        // The exact list shows that the sign-in form was never visited on the way.
        QCOMPARE(m_visited, (QStringList{QStringLiteral("/bootstrap"), QStringLiteral("/chats")}));
        // The made-up token is refused by the service when the inbox loads; nothing else warns.
        m_warnings->removeIf([](const QString& w) { return w.contains(u"Inbox refresh"); });
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }
};

// Real windows need a GUI application object, which the guiless variant of this macro does not
// create.
QTEST_MAIN(AuthScreensTest)
#include "tst_authscreens.moc"
