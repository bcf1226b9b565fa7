// Bad input, concurrent requests and restarts: every request gets its status and JSON error,
// and nothing stored is lost.
#include "TwoUserFixture.h"
#include "services/MessageService.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

using namespace zelk::test;

// Drives a running test service over HTTP with malformed requests, a burst of duplicate sends,
// clients that hang up, a stop during sign-in, a restart and a simulated crash. The fixture
// supplies the server, the HTTP client and the users alice and bob. Qt Test runs the slots in
// declaration order on one object, so rooms, messages and tokens from earlier tests are still
// there in later ones. Most checks compare HTTP answers, while the last two tests look at the
// database file itself.
class RobustnessTest : public QObject, private TwoUserFixture {
    Q_OBJECT

private slots:
    // Runs once before the other tests. The message base-1 has to exist so that the "number emoji"
    // row is refused for its emoji and not for an unknown message.
    void initTestCase() {
        m_room = http.openDirect(alice, bob.userId);
        http.sendMessage(alice, m_room, "base-1", "есть");
    }

    // Qt Test calls this before badInputGetsAJsonError and runs that test once per row. Values
    // must be streamed in column order with the exact column types: a bare literal arrives as
    // QString, which is why method and body are wrapped in QByteArray.
    void badInputGetsAJsonError_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        QTest::newRow("unknown route")
            << QByteArray("GET") << "/v1/nothing/here" << QByteArray() << 404 << "not_found";
        QTest::newRow("wrong method")
            << QByteArray("PATCH") << "/v1/messages" << QByteArray() << 405 << "method_not_allowed";
        QTest::newRow("truncated json") << QByteArray("POST") << "/v1/messages"
                                        << QByteArray("{\"roomId\":") << 400 << "bad_request";
        QTest::newRow("json array") << QByteArray("POST") << "/v1/rooms/group"
                                    << QByteArray("[1,2]") << 400 << "bad_request";
        QTest::newRow("not json") << QByteArray("PUT") << "/v1/profile" << QByteArray("hello")
                                  << 400 << "bad_request";
        QTest::newRow("wrong type in profile")
            << QByteArray("PUT") << "/v1/profile" << QByteArray(R"({"about":[]})") << 400
            << "bad_request";
        QTest::newRow("number emoji") << QByteArray("POST") << "/v1/messages/base-1/reactions"
                                      << QByteArray(R"({"emoji":1})") << 400 << "bad_request";
        QTest::newRow("roomId missing")
            << QByteArray("POST") << "/v1/messages" << QByteArray(R"({"messageId":"x"})") << 400
            << "bad_request";
        QTest::newRow("object as text")
            << QByteArray("POST") << "/v1/messages"
            << QByteArray(R"({"roomId":{},"messageId":"x"})") << 400 << "bad_request";
        // The body is 2,097,152 spaces, which is not valid JSON either. Expecting 413 and not 400
        // therefore means that the size is judged before the text is parsed.
        QTest::newRow("huge json")
            << QByteArray("POST") << "/v1/messages" << QByteArray(2 * 1024 * 1024, ' ') << 413
            << "payload_too_large";
        // ROOM is a placeholder that the test replaces with m_room, since the room id is not known
        // when the rows are built.
        QTest::newRow("limit not a number")
            << QByteArray("GET") << "/v1/rooms/ROOM/messages?limit=x" << QByteArray() << 400
            << "bad_request";
        QTest::newRow("empty id segment")
            << QByteArray("GET") << "/v1/rooms//messages" << QByteArray() << 404 << "not_found";
        QTest::newRow("trailing slash")
            << QByteArray("GET") << "/v1/profile/" << QByteArray() << 404 << "not_found";
        QTest::newRow("unknown notification") << QByteArray("POST") << "/v1/notifications/abc/read"
                                              << QByteArray() << 404 << "notification_not_found";
    }

    void badInputGetsAJsonError() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        // replace() changes the fetched local copy, and rows without ROOM pass through unchanged.
        // Every row carries alice's valid token, so a missing sign-in cannot be the reason for a
        // refusal.
        const HttpResult result =
            http.send(method, path.replace("ROOM", m_room), body, alice.token);
        QCOMPARE(result.status, status);
        QCOMPARE(result.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(result.json().value("error").toString(), error);
    }

    // Posts 40 messages without waiting in between. Ids are i % 20, so requests 0 and 20 both send
    // burst-0, with sentAt seconds 00 and 20: the repeat is recognised by its id even though the
    // time differs.
    void concurrentSendsAreAllStored() {
        constexpr int kCount = 40;
        QNetworkAccessManager network;
        QEventLoop loop;
        int finished = 0;
        QList<int> statuses;
        for (int i = 0; i < kCount; ++i) {
            QNetworkRequest request(QUrl(server.baseUrl().toString() + "/v1/messages"));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            request.setRawHeader("authorization", "Bearer " + bob.token.toLatin1());
            // Every id twice: the duplicates must collapse into one message each.
            const QJsonObject body{
                {"roomId", m_room},
                {"messageId", "burst-" + QString::number(i % (kCount / 2))},
                {"ciphertext", "пачка"},
                {"sentAt", QString("2026-05-01T10:00:%1.000Z").arg(i % 60, 2, 10, QChar('0'))},
                {"kind", "text"}};
            QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
            connect(reply, &QNetworkReply::finished, this, [&, reply] {
                statuses.append(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
                reply->deleteLater();
                // The fortieth finished reply ends the wait. A reply that failed without an HTTP
                // status still counts here, but is recorded as status 0 and makes the counts below
                // fail.
                if (++finished == kCount)
                    loop.quit();
            });
        }
        // A reply that never comes ends the loop after 30 seconds, so the test fails on the
        // finished count and does not hang.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(finished, kCount);
        // The first arrival of an id is answered 201 and its repeat 200, giving 20 of each. Which
        // request of a pair arrives first does not matter.
        QCOMPARE(statuses.count(201), kCount / 2);
        QCOMPARE(statuses.count(200), kCount / 2);
        int stored = 0;
        // The room also holds base-1, so the prefix picks out the burst. Each match adds 1 to the
        // sum, and 20 means no id was lost or stored twice.
        for (const QJsonValue& item : http.history(alice, m_room, "?limit=500"))
            stored += item.toObject().value("message_id").toString().startsWith("burst-");
        QCOMPARE(stored, kCount / 2);
    }

    void clientLeavingBeforeTheAnswerIsHarmless() {
        // Sign-in answers after hashing on another thread; the client is gone by then.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(server.baseUrl().toString() + "/v1/auth/sign-in"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply =
            network.post(request, QByteArray(R"({"userId":"alice","password":"secret-pw"})"));
        // Runs the event loop long enough for the request to go out before it is aborted.
        QTest::qWait(20);
        reply->abort();
        reply->deleteLater();
        // Keeps the event loop turning so that the late answer can meet the closed connection
        // here. The profile request afterwards shows that the service still responds.
        QTest::qWait(600);
        QCOMPARE(http.get("/v1/profile", alice.token).status, 200);
    }

    // Uses its own server, which hides the fixture's member of the same name, because this one is
    // destroyed halfway through the test.
    void stoppingMidSignInIsHarmless() {
        auto server = std::make_unique<TestServer>();
        server->signUp(QStringLiteral("leaver"));
        // The pool is shared by the whole process. It must be idle first, or a thread left busy by
        // earlier work would be mistaken below for the hashing of this sign-in.
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 10000);
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(server->baseUrl().toString() + "/v1/auth/sign-in"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply =
            network.post(request, QByteArray(R"({"userId":"leaver","password":"secret-pw"})"));
        // Wait until the hashing has started, then stop the service under it.
        QTRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount() > 0, 5000);
        server.reset();
        // The hashing task now outlives the service that started it. Waiting for the pool to empty
        // lets it finish, and the short wait after that delivers any event it posted back to this
        // thread.
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 10000);
        QTest::qWait(50);
        reply->deleteLater();
    }

    void restartLosesNothing() {
        const QString group = http.createGroup(alice, {bob.userId}, "Переживёт");
        http.sendMessage(bob, group, "durable-1", "до перезапуска");
        http.postJson("/v1/messages/durable-1/reactions", {{"emoji", "🔥"}}, alice.token);
        http.postJson("/v1/profile/bob/follow", {}, alice.token);
        // The whole contact row is kept, so the comparison after the restart covers every field in
        // it and not just a chosen few.
        const QJsonObject contactBefore = http.contact(alice, group);

        restartServer();

        // Old tokens still work and everything is where it was.
        QCOMPARE(http.contact(alice, group), contactBefore);
        const QJsonArray page = http.history(alice, group);
        QCOMPARE(page.size(), 1);
        QCOMPARE(page[0].toObject().value("ciphertext").toString(),
                 QStringLiteral("до перезапуска"));
        QCOMPARE(page[0].toObject().value("reactions").toArray().size(), 1);
        // Opening bob's wall returns his profile as alice sees it, which shows whether her follow
        // was kept.
        QCOMPARE(http.postJson("/v1/rooms/wall/bob", {}, alice.token)
                     .json()
                     .value("profile")
                     .toObject()
                     .value("isFollowing"),
                 QJsonValue(true));
        server.signIn("alice");
    }

    // What a crash leaves is the database file and its write-ahead log as they stand: a copy
    // of both, opened afresh, must hold every message the service answered as stored.
    void acknowledgedMessageSurvivesACrash() {
        const QString group = http.createGroup(alice, {bob.userId}, "Сбой");
        // The 201 is the promise under test: from this answer on, the message has to be on disk.
        QCOMPARE(http.sendMessage(bob, group, "crash-1", "до сбоя").status, 201);

        QTemporaryDir crashed;
        // The empty suffix copies the database and "-wal" its log. SQLite finds the log by name,
        // so both copies need the same base name. The service is still running, so no orderly
        // close has folded the log into the database.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QVERIFY(QFile::copy(databasePath() + suffix,
                                crashed.filePath(QStringLiteral("zelk.sqlite") + suffix)));
        }
        const QString connection = QStringLiteral("after-crash");
        {
            // The inner block destroys the query and the database handle before removeDatabase(),
            // which must not be called while either still uses the connection.
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            copy.setDatabaseName(crashed.filePath(QStringLiteral("zelk.sqlite")));
            QVERIFY(copy.open());
            QSqlQuery query(copy);
            QVERIFY(query.exec(
                QStringLiteral("SELECT ciphertext FROM messages WHERE message_id = 'crash-1'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("до сбоя"));
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // The log is copied back into the database file while the service runs, not only when it
    // stops, so it does not grow without end.
    void writeAheadLogIsCheckpointedWhileRunning() {
        const QString group = http.createGroup(alice, {bob.userId}, "Журнал");
        // This is the size of the main file alone, without the log, so growth means that pages
        // were copied back from the log.
        const qint64 before = QFileInfo(databasePath()).size();
        for (int i = 0; i < 300; ++i) {
            // Calls the message service directly, without HTTP. Each text is 200 two-byte letters,
            // so 300 messages add at least 120,000 bytes.
            server.server().messages().send({bob.userId, bob.deviceId},
                                            {{"roomId", group},
                                             {"messageId", "log-" + QString::number(i)},
                                             {"ciphertext", QString(200, QChar(u'ж'))}});
        }
        QTRY_VERIFY(QFileInfo(databasePath()).size() > before);
    }

private:
    QString databasePath() const { return server.dataDir() + QStringLiteral("/zelk.sqlite"); }

    // The direct room of alice and bob, opened in initTestCase.
    QString m_room;
};

QTEST_GUILESS_MAIN(RobustnessTest)
#include "tst_robustness.moc"
