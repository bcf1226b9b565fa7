// The sign-in and sign-up forms' state against the real service: what they send, what they
// store, where they go, and what they show when something fails.
#include "AuthFixture.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "features/auth/SessionBootstrapController.h"
#include "features/auth/SignInController.h"
#include "features/auth/SignUpController.h"
#include "support/InMemoryPlatform.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace zelk;
using namespace zelk::test;

namespace {
const QString signInFallback = QStringLiteral("Не удалось войти. Проверь логин и пароль.");
const QString signUpFallback = QStringLiteral("Не удалось создать аккаунт.");

// Returning the base type lets a data row choose the form with a bool while the test body stays
// the same for both.
std::unique_ptr<AuthFormController> makeForm(bool signUp) {
    if (signUp)
        return std::make_unique<SignUpController>();
    return std::make_unique<SignInController>();
}

// Fills the form, submits it and waits until it is idle again.
void submit(AuthFormController& form, const QString& login, const QString& password) {
    form.setLogin(login);
    form.setPassword(password);
    form.submit();
    // Busy has to be set before submit() returns; otherwise the wait below could pass at once,
    // before anything was sent. A failed check leaves only this helper: the caller carries on,
    // though the test is already marked as failed.
    QVERIFY(form.busy());
    QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 15000);
}
} // namespace

// init() runs before every test function and every data row, so each gets its own fixture and
// TestServer, and a test registers the accounts it needs itself.
class AuthFormsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthFixture> m_app;

    AppRouter& router() { return *m_app->context().appRouter(); }
    Session session() { return m_app->context().sessionProvider()->state(); }

private slots:
    // The restore finishes first so that it cannot overlap with a test's own sign-in. Starting
    // from /signin lets the tests tell a move to /chats from staying put.
    void init() {
        m_app = std::make_unique<AuthFixture>();
        m_app->waitForRestore();
        router().go(QStringLiteral("/signin"));
    }

    // Runs after the test body has returned, so the forms held in its local variables are gone
    // before the context they worked on.
    void cleanup() { m_app.reset(); }

    // Outer whitespace goes from both fields while the inner space of "secret pw" stays. Comparing
    // bytes also pins the key order, which a QJsonObject would change by sorting the keys, putting
    // deviceName first.
    void bodyIsTrimmedAndOrdered() {
        QCOMPARE(AuthFormController::requestBody(QStringLiteral("  alice\t"),
                                                 QStringLiteral("secret pw "))
                     .toCompactJson(),
                 QByteArray(R"({"userId":"alice","password":"secret pw","platform":"web",)"
                            R"("deviceName":"ZELK Messenger для компьютера"})"));
    }

    // Whitespace alone counts as empty in either field: the rows try "   " as a login and " \t "
    // as a password.
    void emptyFieldsSendNothing_data() {
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("both empty") << false << ""
                                    << "";
        QTest::newRow("login of spaces") << false << "   "
                                         << "secret-pw";
        QTest::newRow("password of spaces") << true << "alice"
                                            << " \t ";
        QTest::newRow("sign-up, empty login") << true << ""
                                              << "secret-pw";
    }

    void emptyFieldsSendNothing() {
        QFETCH(bool, signUp);
        QFETCH(QString, login);
        QFETCH(QString, password);
        auto form = makeForm(signUp);
        // The spy is in place before submit(), so even a busy state that came and went inside the
        // call would be counted; reading busy() afterwards could miss it.
        QSignalSpy busyChanges(form.get(), &AuthFormController::busyChanged);
        form->setLogin(login);
        form->setPassword(password);
        form->submit();
        QCOMPARE(form->errorText(), QStringLiteral("Заполни логин и пароль."));
        // Sending always sets busy first, so an unchanged busy means nothing was sent.
        QCOMPARE(busyChanges.size(), 0);
    }

    void signUpThenSignInStoreTheSessionAndOpenTheInbox() {
        auto signUp = makeForm(true);
        submit(*signUp, QStringLiteral(" carol "), QStringLiteral("secret-pw"));
        QCOMPARE(signUp->errorText(), QString());
        // The login was typed as " carol ", so this also shows that the trimmed name is the one
        // registered.
        QCOMPARE(session().userId, QStringLiteral("carol"));
        QVERIFY(session().isAuthenticated());
        QVERIFY(!session().deviceId.isEmpty());
        QCOMPARE(session().deviceName, AuthFormController::deviceName);
        // The token in memory and the one in the secure store must agree, or the next start would
        // restore a different session.
        QCOMPARE(m_app->storedSession().authToken, session().authToken);
        // Read without a further wait: the move to the inbox has to be done by the time submit()
        // sees the form idle.
        QCOMPARE(router().location(), QStringLiteral("/chats"));

        // A password typed with a trailing space signs in as the same account.
        router().go(QStringLiteral("/signin"));
        // Kept before the second sign-in replaces the state. A different token afterwards shows
        // that a new session was taken over, not that the old one was left in place.
        const QString firstToken = session().authToken;
        auto signIn = makeForm(false);
        submit(*signIn, QStringLiteral("carol"), QStringLiteral("secret-pw "));
        QCOMPARE(signIn->errorText(), QString());
        QCOMPARE(session().userId, QStringLiteral("carol"));
        QVERIFY(session().authToken != firstToken);
        QCOMPARE(m_app->storedSession().authToken, session().authToken);
        QCOMPARE(router().location(), QStringLiteral("/chats"));
    }

    // A wrong password and an unknown user share one line, so the form does not tell which of the
    // two was wrong. The short values sit just under the limits: "ab" has 2 characters where 3 are
    // needed, "12345" has 5 where 6 are.
    void serviceRefusals_data() {
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        const QString wrong = QStringLiteral("Неверный логин или пароль.");
        const QString taken = QStringLiteral("Этот логин уже занят.");
        QTest::newRow("sign-in, wrong password") << false << "alice"
                                                 << "wrong-pw" << wrong;
        QTest::newRow("sign-in, unknown user") << false << "nobody"
                                               << "secret-pw" << wrong;
        QTest::newRow("sign-up, taken login") << true << "alice"
                                              << "other-pw" << taken;
        QTest::newRow("sign-up, short login")
            << true << "ab"
            << "secret-pw"
            << QStringLiteral(
                   "Логин: 3-32 символа, латиница, цифры, точка, дефис или подчёркивание.");
        QTest::newRow("sign-up, short password")
            << true << "dave"
            << "12345" << QStringLiteral("Пароль должен быть не короче 6 символов.");
    }

    void serviceRefusals() {
        QFETCH(bool, signUp);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        // Gives the wrong-password and taken-login rows an existing account; "nobody" is left
        // unregistered on purpose of its row.
        m_app->server().signUp(QStringLiteral("alice"));
        auto form = makeForm(signUp);
        submit(*form, login, password);
        QCOMPARE(form->errorText(), expected);
        QVERIFY(!session().isAuthenticated());
        QCOMPARE(router().location(), QStringLiteral("/signin"));

        // The line stays until the next submit, which clears it.
        form->setPassword(QStringLiteral("secret-pw"));
        form->setLogin(QStringLiteral("alice"));
        form->submit();
        // Has to be read before the answer arrives: in the sign-up rows alice is already taken, so
        // this second submit ends in a new line.
        QCOMPARE(form->errorText(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!form->busy(), 15000);
    }

    void unreachableServiceShowsTheFailure() {
        // Listening lets the system pick a free port; closing it again leaves an address where
        // nothing answers, so the connection is refused quickly instead of timing out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        AppContext offline(inMemoryPlatform(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port))));
        // Forms are made without a context argument, so the offline context must be current before
        // makeForm() runs. The form is declared after the context and is therefore destroyed
        // before it.
        AppContext::setCurrent(&offline);
        auto form = makeForm(false);
        submit(*form, QStringLiteral("alice"), QStringLiteral("secret-pw"));
        QCOMPARE(form->errorText(), QStringLiteral("Не удалось подключиться к серверу"));
        QVERIFY(!offline.sessionProvider()->state().isAuthenticated());
    }

    // A storage error has no line of its own, so each form shows its own fallback.
    void storageFailureKeepsTheUserSignedOut_data() {
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sign-in") << false << signInFallback;
        QTest::newRow("sign-up") << true << signUpFallback;
    }

    void storageFailureKeepsTheUserSignedOut() {
        QFETCH(bool, signUp);
        QFETCH(QString, expected);
        // Signing in needs an existing account, while signing up with a registered name would be
        // refused as taken before storage came into play.
        if (!signUp)
            m_app->server().signUp(QStringLiteral("erin"));
        // Switched off only now, after init() has waited for the restore, so the failure hits the
        // saving of the new session and not the start-up lookup.
        m_app->secureStore().setUnavailable(true);
        auto form = makeForm(signUp);
        submit(*form, QStringLiteral("erin"), QStringLiteral("secret-pw"));
        QCOMPARE(form->errorText(), expected);
        // The service has accepted the credentials by now, yet a session that cannot be stored
        // must not count as signed in.
        QVERIFY(!session().isAuthenticated());
        QCOMPARE(router().location(), QStringLiteral("/signin"));
    }

    void closedFormLeavesTheRouteAlone() {
        m_app->server().signUp(QStringLiteral("frank"));
        // Connected before the submit so that the change cannot slip past; the form itself is gone
        // by then and cannot be asked.
        QSignalSpy sessionChanges(m_app->context().sessionProvider(),
                                  &SessionController::stateChanged);
        auto form = makeForm(false);
        form->setLogin(QStringLiteral("frank"));
        form->setPassword(QStringLiteral("secret-pw"));
        form->submit();
        // Destroys the form while its request is still running. The session is still expected to
        // change, but the move to /chats must not happen without the form.
        form.reset();
        QVERIFY(sessionChanges.wait(15000));
        QVERIFY(session().isAuthenticated());
        // Gives a late navigation time to run; checking the location at once could pass too early.
        QTest::qWait(20);
        QCOMPARE(router().location(), QStringLiteral("/signin"));
    }
};

// The start-up screen's routing, on a fresh composition root each time.
class SessionBootstrapTest : public QObject {
    Q_OBJECT

private slots:
    void routesOnceRestored_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << false << "/signin";
        QTest::newRow("stored session") << true << "/chats";
    }

    void routesOnceRestored() {
        QFETCH(bool, stored);
        QFETCH(QString, expected);
        const Session session{.authToken = QStringLiteral("t0k"),
                              .userId = QStringLiteral("amy"),
                              .deviceId = QStringLiteral("d1"),
                              .deviceName = {}};
        // The restore is not waited for here, so the bootstrap controller may be made while it is
        // still pending and has to wait for the result itself.
        AuthFixture app(stored ? session : Session{});
        AppRouter& router = *app.context().appRouter();
        // Started before the spy exists, so arriving at the start-up route is not counted as a
        // routing step.
        router.start();
        QSignalSpy locations(&router, &AppRouter::locationChanged);
        SessionBootstrapController bootstrap;
        QTRY_COMPARE(router.location(), expected);
        // One routing step, never a detour through the other screen.
        QCOMPARE(locations.size(), 1);
        // The token "t0k" was never issued by the server, so the choice of route rests on the
        // stored session alone.
        QCOMPARE(app.context().sessionProvider()->state().userId,
                 stored ? QStringLiteral("amy") : QString());
    }

    void screenClosedBeforeTheStepDoesNotRoute() {
        AuthFixture app;
        // With the restore already done, nothing but the controller's destruction can hold the
        // routing back.
        app.waitForRestore();
        AppRouter& router = *app.context().appRouter();
        router.start();
        auto bootstrap = std::make_unique<SessionBootstrapController>();
        // Destroyed before the event loop runs again, so the route step must be deferred by the
        // constructor and dropped along with the controller.
        bootstrap.reset();
        QTest::qWait(20);
        QCOMPARE(router.location(), QStringLiteral("/bootstrap"));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    AuthFormsTest forms;
    SessionBootstrapTest bootstrap;
    // A single | runs both classes even when one fails, and the exit code is non-zero if either
    // result is.
    return QTest::qExec(&forms, argc, argv) | QTest::qExec(&bootstrap, argc, argv);
}

#include "tst_authforms.moc"
