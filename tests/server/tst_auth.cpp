// Sign-up, sign-in, tokens and password change through the real HTTP interface.
#include "TestHttpClient.h"
#include "TestServer.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

using namespace zelk::test;

// Sends real HTTP requests to a server that init() starts anew, with alice signed up, before each
// test function and each data row, so a password changed in one row does not reach the next.
// Successful answers are checked member by member, refused ones by status and the start of the
// error. The last test leaves HTTP aside and searches the files the server has written.
class AuthTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_server = std::make_unique<TestServer>();
        m_http = std::make_unique<TestHttpClient>(m_server->baseUrl());
        m_alice = m_server->signUp(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    }

    void signUpAnswersASession() {
        // The id mixes letters, a digit, a dot, a dash and an underscore, all of which must be
        // accepted. Six characters are enough for the password, while the "short password" row
        // below shows that five are not.
        const HttpResult result = m_http->postJson(
            QStringLiteral("/v1/auth/sign-up"),
            {{"userId", "bob.b-2_x"}, {"password", "123456"}, {"deviceName", "Desk"}});
        QCOMPARE(result.status, 201);
        const QJsonObject session = result.json();
        QCOMPARE(session.value("userId").toString(), QStringLiteral("bob.b-2_x"));
        QCOMPARE(session.value("deviceName").toString(), QStringLiteral("Desk"));
        QCOMPARE(session.value("authToken").toString().size(), 64);
        QVERIFY(!session.value("deviceId").toString().isEmpty());
    }

    void signInMakesANewDeviceAndToken() {
        const TestUser again =
            m_server->signIn(QStringLiteral("alice"), QStringLiteral("alice-pw"));
        QVERIFY(again.token != m_alice.token);
        QVERIFY(again.deviceId != m_alice.deviceId);
        // The older token must still work: signing in again adds a session and does not end the
        // first.
        for (const QString& token : {m_alice.token, again.token})
            QCOMPARE(m_http->get(QStringLiteral("/v1/profile"), token).status, 200);
    }

    void rejectedCredentials_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // Holds the start of the JSON value that follows {"error": in the answer. It is a quoted
        // string for a plain code, or an object cut off after "[" for field errors, so the wording
        // of the messages is left open.
        QTest::addColumn<QByteArray>("error");

        const QString up = QStringLiteral("/v1/auth/sign-up");
        const QString in = QStringLiteral("/v1/auth/sign-in");
        QTest::newRow("wrong password")
            << in << QByteArray(R"({"userId":"alice","password":"nope12"})") << 401
            << QByteArray(R"("invalid_credentials")");
        // Same status and error as for a wrong password, so a client cannot tell from them whether
        // the id exists.
        QTest::newRow("unknown user")
            << in << QByteArray(R"({"userId":"nobody","password":"alice-pw"})") << 401
            << QByteArray(R"("invalid_credentials")");
        QTest::newRow("taken id") << up << QByteArray(R"({"userId":"alice","password":"other-pw"})")
                                  << 409 << QByteArray(R"("user_already_exists")");
        QTest::newRow("short id") << up << QByteArray(R"({"userId":"ab","password":"secret"})")
                                  << 400 << QByteArray(R"({"fieldErrors":{"userId":[)");
        QTest::newRow("id with space")
            << up << QByteArray(R"({"userId":"a b c","password":"secret"})") << 400
            << QByteArray(R"({"fieldErrors":{"userId":[)");
        // Two raw strings enclose 33 letters, so the JSON is well formed and the length of the id
        // is what gets it refused.
        QTest::newRow("id too long")
            << up
            << QByteArray(R"({"userId":")" + QByteArray(33, 'a') + R"(","password":"secret"})")
            << 400 << QByteArray(R"({"fieldErrors":{"userId":[)");
        QTest::newRow("short password")
            << up << QByteArray(R"({"userId":"carol","password":"12345"})") << 400
            << QByteArray(R"({"fieldErrors":{"password":[)");
        // The comparison stops after the password entry, so this row requires that entry to come
        // first and says nothing about one for userId.
        QTest::newRow("missing members")
            << up << QByteArray("{}") << 400 << QByteArray(R"({"fieldErrors":{"password":[)");
        // A value of the wrong JSON type is answered as a bad request, not as a field error like
        // an id that is too short.
        QTest::newRow("number id") << up << QByteArray(R"({"userId":7,"password":"secret"})") << 400
                                   << QByteArray(R"("bad_request")");
        QTest::newRow("malformed json")
            << in << QByteArray(R"({"userId":)") << 400 << QByteArray(R"("bad_request")");
        QTest::newRow("json array")
            << in << QByteArray("[]") << 400 << QByteArray(R"("bad_request")");
    }

    void rejectedCredentials() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        const HttpResult result = m_http->send("POST", path, body);
        QCOMPARE(result.status, status);
        // Matches a prefix of the raw body, for example {"error":"bad_request", so the answer has
        // to be compact JSON with "error" as its first member. The body is printed when the check
        // fails.
        QVERIFY2(result.body.startsWith(R"({"error":)" + error), result.body.constData());
    }

    void tokenIsRequired_data() {
        QTest::addColumn<QString>("token");
        QTest::newRow("none") << QString();
        // Has the 64 characters of a real token, so its length does not set it apart from one that
        // was issued.
        QTest::newRow("unknown") << QString(64, QLatin1Char('a'));
    }

    void tokenIsRequired() {
        QFETCH(QString, token);
        const HttpResult result = m_http->get(QStringLiteral("/v1/contact-list"), token);
        QCOMPARE(result.status, 401);
        QCOMPARE(result.json().value("error").toString(), QStringLiteral("unauthorized"));
    }

    void passwordChange_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The password that must work after the request: the new one in the row that succeeds, the
        // old one wherever the change is refused.
        QTest::addColumn<QString>("signInPassword");

        QTest::newRow("changed")
            << QByteArray(R"({"currentPassword":"alice-pw","newPassword":"fresh-pw"})") << 200
            << QStringLiteral("fresh-pw");
        QTest::newRow("wrong current")
            << QByteArray(R"({"currentPassword":"guess-pw","newPassword":"fresh-pw"})") << 403
            << QStringLiteral("alice-pw");
        QTest::newRow("short new")
            << QByteArray(R"({"currentPassword":"alice-pw","newPassword":"12345"})") << 400
            << QStringLiteral("alice-pw");
        QTest::newRow("wrong type")
            << QByteArray(R"({"currentPassword":1,"newPassword":"fresh-pw"})") << 400
            << QStringLiteral("alice-pw");
    }

    void passwordChange() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, signInPassword);
        const HttpResult result =
            m_http->send("PUT", QStringLiteral("/v1/profile/password"), body, m_alice.token);
        QCOMPARE(result.status, status);
        if (status == 403) {
            QCOMPARE(result.json().value("error").toString(),
                     QStringLiteral("invalid_current_password"));
        }
        // Two rows expect 400. The short new password must name its field, while for the wrong
        // type the status is enough; the text 12345 in the body tells them apart.
        if (status == 400 && body.contains("12345"))
            QVERIFY(result.json().value("error").toObject().contains("fieldErrors"));
        m_server->signIn(QStringLiteral("alice"), signInPassword);
    }

    void secretsAreNotStoredInTheClear() {
        QByteArray stored;
        for (const QFileInfo& info : QDir(m_server->dataDir()).entryInfoList(QDir::Files)) {
            QFile file(info.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            stored += file.readAll();
        }
        // Shows that the files read really hold the account. Without it the two checks below would
        // also pass on empty data.
        QVERIFY(stored.contains("alice"));
        QVERIFY(!stored.contains(m_alice.token.toLatin1()));
        QVERIFY(!stored.contains("alice-pw"));
    }

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<TestHttpClient> m_http;
    TestUser m_alice;
};

QTEST_GUILESS_MAIN(AuthTest)
#include "tst_auth.moc"
