// The lines the sign-in and sign-up forms show for each kind of failure.
#include "api/RequestFailure.h"
#include "features/auth/AuthErrorMessage.h"

#include <QJsonDocument>
#include <QTest>

#include <stdexcept>

using zelk::RequestFailure;
using Kind = RequestFailure::Kind;

namespace {
const QString signInFallback = QStringLiteral("Не удалось войти. Проверь логин и пароль.");
const QString signUpFallback = QStringLiteral("Не удалось создать аккаунт.");

// Text that fails to parse gives an empty object here rather than an error, so a typo in a row
// would quietly test an empty body.
QJsonValue json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// The message is built from the status, so 400 carries "status 400" and a row can show that both
// the number and the message reached the line.
std::exception_ptr badResponse(int status, const QJsonValue& body) {
    return std::make_exception_ptr(
        RequestFailure(Kind::BadResponse, QStringLiteral("status %1").arg(status), status, body));
}
} // namespace

// Lets a test data column carry an exception_ptr; the macro has to be used outside any namespace.
Q_DECLARE_METATYPE(std::exception_ptr)

class AuthErrorMessageTest : public QObject {
    Q_OBJECT

private slots:
    void linesForFailures_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");

        // Both codes on both forms, whichever endpoint answered.
        for (const QString& fallback : {signInFallback, signUpFallback}) {
            // The prefix keeps row names apart, since each pass adds the same two cases.
            const QByteArray form = fallback == signInFallback ? "sign-in: " : "sign-up: ";
            QTest::newRow(form + "401 invalid_credentials")
                << badResponse(401, json(R"({"error":"invalid_credentials"})")) << fallback
                << QStringLiteral("Неверный логин или пароль.");
            QTest::newRow(form + "409 user_already_exists")
                << badResponse(409, json(R"({"error":"user_already_exists"})")) << fallback
                << QStringLiteral("Этот логин уже занят.");
        }
        const QString loginRule =
            QStringLiteral("Логин: 3-32 символа, латиница, цифры, точка, дефис или подчёркивание.");
        // With complaints about both fields only one line is shown, and the login's comes first.
        QTest::newRow("400 userId and password: the login rule wins")
            << badResponse(400, json(R"({"error":{"fieldErrors":{"userId":["too short"],
                                         "password":["too short"]}}})"))
            << signUpFallback << loginRule;
        QTest::newRow("400 userId only")
            << badResponse(400, json(R"({"error":{"fieldErrors":{"userId":["bad"]}}})"))
            << signUpFallback << loginRule;
        // The userId key is present but its list is empty, which counts as no complaint, so the
        // password rule is chosen.
        QTest::newRow("400 password only")
            << badResponse(400, json(R"({"error":{"fieldErrors":{"userId":[],
                                         "password":["short"]}}})"))
            << signInFallback << QStringLiteral("Пароль должен быть не короче 6 символов.");
        // No field is to blame, yet the status is 400, so a general hint appears instead of the
        // form's fallback.
        QTest::newRow("400 empty lists")
            << badResponse(400, json(R"({"error":{"fieldErrors":{"userId":[],"password":[]}}})"))
            << signUpFallback << QStringLiteral("Проверь логин и пароль.");
        // An array where an object belongs is treated like empty lists: its "userId" element is
        // not read as a field name.
        QTest::newRow("400 fieldErrors not an object")
            << badResponse(400, json(R"({"error":{"fieldErrors":["userId"]}})")) << signUpFallback
            << QStringLiteral("Проверь логин и пароль.");
        QTest::newRow("other service code shown as sent")
            << badResponse(400, json(R"({"error":"bad_request"})")) << signInFallback
            << QStringLiteral("bad_request");
        // An empty string is not taken as a code, so the line is built from the status and
        // message.
        QTest::newRow("empty code: status and message")
            << badResponse(400, json(R"({"error":""})")) << signInFallback
            << QStringLiteral("Ошибка HTTP 400: status 400");
        // The body is a plain string value, so there is no error field to look up.
        QTest::newRow("500 with a non-JSON body")
            << badResponse(500, QJsonValue(QStringLiteral("<html>oops</html>"))) << signInFallback
            << QStringLiteral("Ошибка HTTP 500: status 500");
        // Without a message the line ends in a full stop after the number instead of a colon and
        // text.
        QTest::newRow("status without a message")
            << std::make_exception_ptr(RequestFailure(Kind::BadResponse, {}, 502)) << signUpFallback
            << QStringLiteral("Ошибка HTTP 502.");
        // This kind has no HTTP status, so no "HTTP" prefix is put before the message.
        QTest::newRow("time-out: the message alone")
            << std::make_exception_ptr(RequestFailure(Kind::ConnectionTimeout,
                                                      QStringLiteral("no connection within 35 s")))
            << signInFallback << QStringLiteral("no connection within 35 s");
        // No status and an empty message leave only the fallback, which is why the last two
        // columns are equal.
        QTest::newRow("nothing known") << std::make_exception_ptr(RequestFailure(Kind::Unknown, {}))
                                       << signUpFallback << signUpFallback;
        // The text of a foreign exception must not reach the user: "keychain locked" gives way to
        // the fallback.
        QTest::newRow("not a request failure")
            << std::make_exception_ptr(std::runtime_error("keychain locked")) << signInFallback
            << signInFallback;
        // An int is not a std::exception, so this row needs a catch-all handler; otherwise 42
        // would escape from the call.
        QTest::newRow("not even an exception")
            << std::make_exception_ptr(42) << signUpFallback << signUpFallback;
    }

    void linesForFailures() {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        QCOMPARE(zelk::authErrorMessage(failure, fallback), expected);
    }
};

QTEST_GUILESS_MAIN(AuthErrorMessageTest)
#include "tst_autherrormessage.moc"
