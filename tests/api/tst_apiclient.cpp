// The HTTP core against scripted loopback servers: headers, decoding, failure kinds and
// time-outs, query encoding, multipart upload and redirects.
#include "ScriptedHttpServer.h"
#include "support/AwaitTask.h"

#include "api/ApiClient.h"
#include "api/RequestFailure.h"
#include "models/JsonError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <stdexcept>

using namespace zelk;
using namespace zelk::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Kind = RequestFailure::Kind;

// Lets the enum be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(RequestFailure::Kind)

namespace {

ScriptedHttpServer::Reply answer(int status, const QByteArray& type, const QByteArray& body) {
    return {ScriptedHttpServer::Action::Respond, ScriptedHttpServer::response(status, type, body)};
}

// Gives the same reply to each request, whatever its method or target; a test that must tell
// requests apart writes its own script, as redirectsAreFollowed does.
ScriptedHttpServer::Script always(ScriptedHttpServer::Reply reply) {
    return [reply](const RecordedRequest&) { return reply; };
}

// A listening socket whose accept queue is full, so new connections are never accepted.
class UnacceptingServer {
public:
    UnacceptingServer() {
        // Zero asks for the shortest queue the system offers. The filler's connection is completed
        // by the kernel without being accepted and takes the place in it, so a later client is
        // left waiting in its handshake.
        m_server.setListenBacklogSize(0);
        m_server.listen(QHostAddress::LocalHost, 0);
        m_server.pauseAccepting();
        m_filler.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        m_filler.waitForConnected(2000);
    }
    QUrl baseUrl() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

private:
    QTcpServer m_server;
    // A member rather than a local, because its connection has to occupy the queue for as long as
    // the server is used.
    QTcpSocket m_filler;
};

// Lets the system pick a free port and closes it again, which leaves an address where nothing
// listens and a connection is refused.
QUrl closedPortUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

// The connection limit comes first, the receive limit second; putJsonReceiveOverride depends on
// that order. Half a second is ample for loopback and ends a stuck request quickly.
const ApiTimeouts fast{500ms, 500ms};

} // namespace

// Each test builds its own servers and client, so recorded requests never mix. A slot ending in
// _data fills the rows for the slot it is named after, which QTest runs once per row. Tests read
// outcome.value for a success and outcome.failure<T>() for a failure of one given type.
class TestApiClient : public QObject {
    Q_OBJECT

private slots:
    void authorizationHeader_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("no token") << QString() << QList<QByteArray>{};
        QTest::newRow("token") << u"t0k"_s << QList<QByteArray>{"Bearer t0k"};
    }
    void authorizationHeader() {
        QFETCH(QString, token);
        QFETCH(QList<QByteArray>, expected);
        ScriptedHttpServer server(always(answer(200, "application/json", "{}")));
        ApiClient client(server.baseUrl(), fast);
        QVERIFY(await(client.getJson(u"/v1/x"_s, token)).value);
        // Shows that one call sends one request, and makes sure there is an element for first()
        // below.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        // Whole lists are compared: the row without a token requires the header to be absent, not
        // merely empty, and the other row requires it exactly once.
        QCOMPARE(request.header("authorization"), expected);
        QCOMPARE(request.header("content-type"), QList<QByteArray>{"application/json"});
        QCOMPARE(request.method, "GET");
    }

    void successBodies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonObject>("expected");
        // The charset parameter after the media type must not keep the body from being read as
        // JSON.
        QTest::newRow("object") << 200 << "application/json; charset=utf-8"_ba
                                << R"({"a":[1,"x"]})"_ba
                                << QJsonObject{{u"a"_s, QJsonArray{1, u"x"_s}}};
        // A type with the +json suffix counts as JSON too, and 201 is as much a success as 200.
        QTest::newRow("+json type") << 201 << "application/problem+json"_ba
                                    << R"({"b":true})"_ba << QJsonObject{{u"b"_s, true}};
        // An empty body becomes an empty object, both here, where response() leaves out the
        // Content-Type, and in the next row, which has one.
        QTest::newRow("204 empty") << 204 << QByteArray() << QByteArray() << QJsonObject{};
        QTest::newRow("200 empty json")
            << 200 << "application/json"_ba << QByteArray() << QJsonObject{};
    }
    void successBodies() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QJsonObject, expected);
        ScriptedHttpServer server(always(answer(status, contentType, body)));
        ApiClient client(server.baseUrl(), fast);
        const auto outcome = await(client.getJson(u"/v1/x"_s, {}));
        // Has to come first, as the comparison below dereferences the value.
        QVERIFY(outcome.value);
        QCOMPARE(*outcome.value, expected);
    }

    // The test answers 200 for each row, so only the body or its type can cause the failure. The
    // "json as text" row carries a valid object and must fail for its text/plain type alone.
    void nonObjectSuccessIsATypeFailure_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("list") << "application/json"_ba
                              << "[1,2]"_ba;
        QTest::newRow("bare number") << "application/json"_ba
                                     << "42"_ba;
        QTest::newRow("malformed json") << "application/json"_ba
                                        << "{\"a\":"_ba;
        QTest::newRow("html page") << "text/html"_ba
                                   << "<html><body>ok</body></html>"_ba;
        QTest::newRow("json as text") << "text/plain"_ba
                                      << R"({"a":1})"_ba;
    }
    void nonObjectSuccessIsATypeFailure() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        ScriptedHttpServer server(always(answer(200, contentType, body)));
        ApiClient client(server.baseUrl(), fast);
        const auto outcome = await(client.getJson(u"/v1/x"_s, {}));
        // Separates a request that ended wrongly from one that never ended, before the kind of
        // failure is examined.
        QVERIFY(outcome.finished);
        QVERIFY(outcome.failure<JsonError>());
    }

    void badResponses_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("expectedBody");
        QTest::addColumn<QString>("expectedCode");
        // The expected code is the string under "error" in the body; the rows whose body is not a
        // JSON object expect an empty one.
        QTest::newRow("401 json") << 401 << "application/json"_ba
                                  << R"({"error":"unauthorized"})"_ba
                                  << QJsonValue(QJsonObject{{u"error"_s, u"unauthorized"_s}})
                                  << u"unauthorized"_s;
        QTest::newRow("413 too large")
            << 413 << "application/json"_ba
            << R"({"error":"file_too_large"})"_ba
            << QJsonValue(QJsonObject{{u"error"_s, u"file_too_large"_s}}) << u"file_too_large"_s;
        // A body that is not JSON, by its type here or because it does not parse in the next row,
        // is kept as a plain string so that its text is not lost.
        QTest::newRow("502 html page") << 502 << "text/html"_ba
                                       << "<html>Bad Gateway</html>"_ba
                                       << QJsonValue(u"<html>Bad Gateway</html>"_s) << QString();
        QTest::newRow("500 broken json") << 500 << "application/json"_ba
                                         << "{oops"_ba << QJsonValue(u"{oops"_s) << QString();
        // With no body at all the expected value is Undefined, which differs from both null and an
        // empty string.
        QTest::newRow("404 empty") << 404 << QByteArray() << QByteArray()
                                   << QJsonValue(QJsonValue::Undefined) << QString();
        // A redirect that names no target cannot be followed, so it is reported like other bad
        // answers, with its own status.
        QTest::newRow("302 without location") << 302 << QByteArray() << QByteArray()
                                              << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void badResponses() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, expectedBody);
        QFETCH(QString, expectedCode);
        ScriptedHttpServer server(always(answer(status, contentType, body)));
        ApiClient client(server.baseUrl(), fast);
        const auto failure =
            await(client.postJson(u"/v1/x"_s, QJsonObject{}, u"t"_s)).failure<RequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind(), Kind::BadResponse);
        // The status is optional because a failure without a usable response has none, as
        // transportFailures checks.
        QCOMPARE(failure->statusCode(), std::optional<int>(status));
        QCOMPARE(failure->responseBody(), expectedBody);
        QCOMPARE(failure->errorCode(), expectedCode);
        QVERIFY(failure->toString().contains(QString::number(status)));
        QVERIFY(failure->toString().startsWith(u"RequestFailure [bad response]: "_s));
    }

    // Transport failures: what the socket did, and the words screens look for.
    void transportFailures_data() {
        // An index into the urls array of transportFailures, so the rows and that array must keep
        // the same order.
        QTest::addColumn<int>("scenario");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("word");
        QTest::newRow("reset connection") << 0 << Kind::ConnectionError << u"connection"_s;
        QTest::newRow("truncated body") << 1 << Kind::ConnectionError << u"connection"_s;
        QTest::newRow("closed port") << 2 << Kind::ConnectionError << u"connection"_s;
        // The two time-outs differ in how far the client gets: here the server accepts the
        // connection and reads the request but says nothing, while in the next row the connection
        // itself is never established.
        QTest::newRow("silent after request") << 3 << Kind::ReceiveTimeout << u"receive timeout"_s;
        QTest::newRow("never accepted") << 4 << Kind::ConnectionTimeout << u"connection timeout"_s;
    }
    void transportFailures() {
        QFETCH(int, scenario);
        QFETCH(Kind, kind);
        QFETCH(QString, word);
        using Action = ScriptedHttpServer::Action;
        // The header promises 100 bytes, but only the 5 bytes of the unfinished object follow
        // before the server closes, so the connection ends in the middle of the body.
        const QByteArray truncated = "HTTP/1.1 200 OK\r\nContent-Type: "
                                     "application/json\r\nContent-Length: 100\r\n\r\n{\"a\":";
        ScriptedHttpServer resetting(always({Action::Reset, {}}));
        ScriptedHttpServer cutting(always({Action::Respond, truncated}));
        ScriptedHttpServer silent(always({Action::StaySilent, {}}));
        UnacceptingServer unaccepting;
        // All five addresses are prepared for each row and scenario picks one: 0 is the resetting
        // server, 4 the one that never accepts.
        const QUrl urls[] = {resetting.baseUrl(), cutting.baseUrl(), closedPortUrl(),
                             silent.baseUrl(), unaccepting.baseUrl()};

        ApiClient client(urls[scenario], ApiTimeouts{300ms, 300ms});
        // The 5 s are far above the client's limits of 300 ms, so the client's own time-out should
        // end the request first.
        const auto outcome = await(client.getJson(u"/v1/x"_s, u"t"_s), 5s);
        QVERIFY(outcome.finished);
        const auto failure = outcome.failure<RequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind(), kind);
        QVERIFY2(failure->toString().contains(word), qPrintable(failure->toString()));
        // This holds for the truncated body as well: its 200 status line was sent, yet the failure
        // carries no status.
        QCOMPARE(failure->statusCode(), std::nullopt);
        QVERIFY(failure->isUnstableConnection());
        if (kind == Kind::ConnectionError)
            QVERIFY2(failure->toString().contains(u"\nError: Socket error: "_s),
                     qPrintable(failure->toString()));
    }

    // Deleting the client ends what still awaits an answer, as a failure, instead of leaving it
    // suspended for ever.
    void deletedClientEndsItsRunningRequests() {
        ScriptedHttpServer silent(always({ScriptedHttpServer::Action::StaySilent, {}}));
        // Limits of 5 s keep a time-out from ending the request before the client is deleted.
        auto client = std::make_unique<ApiClient>(silent.baseUrl(), ApiTimeouts{5s, 5s});
        auto state = std::make_shared<detail::AwaitState<QJsonObject>>();
        // Starts the request without waiting for it; the outcome is collected in the shared state,
        // which outlives the client.
        detail::settle(client->getJson(u"/v1/x"_s, u"t"_s), state);
        // Waits until the server has the request, so that the client is deleted with an answer
        // outstanding and not before anything was sent.
        QTRY_COMPARE(silent.requests().size(), 1);
        QVERIFY(!state->outcome.finished);
        client.reset();
        // No event loop runs between the deletion and this check, so the failure must be delivered
        // before the client's destructor returns.
        QVERIFY(state->outcome.finished);
        QVERIFY(state->outcome.failure<RequestFailure>());
    }

    // The receive limit bounds silence: a slow but answering server inside the per-call limit
    // of putJson succeeds, while the client's own limit gives up on the same server.
    void putJsonReceiveOverride() {
        // The answer leaves after 600 ms, which is past the client's receive limit of 150 ms but
        // well inside the 5000 ms given to the second call.
        ScriptedHttpServer slow(
            always({ScriptedHttpServer::Action::Respond,
                    ScriptedHttpServer::response(200, "application/json", R"({"ok":true})"), 600}));
        // The generous connection limit leaves the receive limit as the one that can run out.
        ApiClient client(slow.baseUrl(), ApiTimeouts{2000ms, 150ms});

        const auto withDefault = await(client.putJson(u"/v1/profile"_s, QJsonObject{}, u"t"_s));
        QCOMPARE(withDefault.failure<RequestFailure>()->kind(), Kind::ReceiveTimeout);
        // The text has to name the limit that ran out, in milliseconds with the Russian unit.
        QVERIFY(withDefault.failure<RequestFailure>()->message().contains(u"150 мс"_s));

        const auto withOverride =
            await(client.putJson(u"/v1/profile"_s, QJsonObject{}, u"t"_s, 5000ms));
        QVERIFY(withOverride.value);
        QCOMPARE(withOverride.value->value(u"ok"_s), QJsonValue(true));
    }

    void requestTargetsAndBodies() {
        ScriptedHttpServer server(always(answer(200, "application/json", "{}")));
        // The base address ends in a slash and the paths begin with one; the target compared below
        // shows that they are joined without doubling it.
        ApiClient client(QUrl(server.baseUrl().toString() + u"/"_s), fast);
        // The path is passed already encoded and its %2F must stay as it is, while the query
        // values are passed raw and encoded by the client.
        QVERIFY(await(client.getJson(u"/v1/rooms/a%2Fb/messages"_s, {},
                                     {{u"limit"_s, u"100"_s},
                                      {u"before"_s, u"2024-01-01T10:00:00.000+03:00"_s},
                                      {u"topicId"_s, u"a&b=c d/é"_s}}))
                    .value);
        // No value means no body at all, checked below as empty bytes; an empty object would be
        // sent as {}.
        QVERIFY(await(client.postJson(u"/v1/rooms/r/read"_s, std::nullopt, u"t"_s)).value);
        // The key z is added before a, and the body must keep that order, whereas a QJsonObject
        // would sort its keys. The missing token also checks that no Authorization header is sent.
        QVERIFY(await(client.postJson(u"/v1/x"_s,
                                      OrderedJsonObject().add(u"z"_s, 1).add(u"a"_s, u"ü\""_s)))
                    .value);
        QVERIFY(await(client.deleteJson(u"/v1/messages/m1"_s, u"t"_s)).value);

        const auto& requests = server.requests();
        QCOMPARE(requests.size(), 4);
        // In a value ':' becomes %3A, '+' %2B, '&' %26, '=' %3D, a space %20, and 'é' its two
        // UTF-8 bytes %C3%A9. Left raw, the '&' in topicId would start another parameter.
        QCOMPARE(requests[0].target, "/v1/rooms/a%2Fb/messages?limit=100&before=2024-01-01T10%"
                                     "3A00%3A00.000%2B03%3A00&topicId=a%26b%3Dc%20d%2F%C3%A9");
        QCOMPARE(requests[1].method, "POST");
        QCOMPARE(requests[1].body, QByteArray());
        QCOMPARE(requests[2].body, "{\"z\":1,\"a\":\"ü\\\"\"}"_ba);
        QCOMPARE(requests[2].header("authorization"), QList<QByteArray>{});
        QCOMPARE(requests[3].method, "DELETE");
    }

    void uploadSendsOneFilePart() {
        ScriptedHttpServer server(
            always(answer(200, "application/json", R"({"file":{"fileId":"f1"}})")));
        ApiClient client(server.baseUrl(), fast);
        // The content holds a zero byte and the file name holds quotes and Cyrillic letters, the
        // cases most easily damaged on the way into the multipart body.
        const auto outcome =
            await(client.uploadFile("\x00\x01png"_ba, u"фото \"1\".png"_s, u"image/png"_s, u"t"_s));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->value(u"file"_s).toObject().value(u"fileId"_s), u"f1"_s);

        const RecordedRequest& request = server.requests().first();
        QCOMPARE(request.target, "/v1/files/upload");
        const QByteArray contentType = request.header("content-type").value(0);
        QVERIFY(contentType.startsWith("multipart/form-data; boundary="));
        // The header may put the boundary in quotes, which are not part of it. In the body each
        // boundary line starts with two more dashes, so a header value of "abc" is searched for as
        // --abc.
        const QByteArray boundary =
            "--" + contentType.mid(contentType.indexOf('=') + 1).replace('"', "");
        QCOMPARE(request.body.count(boundary), 2); // one part, then the closing boundary
        // A raw quote would end the filename parameter early, so it is sent as %22; the Cyrillic
        // letters go out as plain UTF-8.
        QVERIFY(request.body.contains(R"(Content-Disposition: form-data; name="file"; )"
                                      R"(filename="фото %221%22.png")"));
        // A blank line ends the part's headers, then the content follows byte for byte, zero byte
        // included, up to the line break before the closing boundary.
        QVERIFY(request.body.contains("Content-Type: image/png\r\n\r\n\x00\x01png\r\n"_ba));
    }

    void uploadRejectsInvalidMimeTypeBeforeSending_data() {
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("no subtype") << u"image"_s;
        QTest::newRow("empty subtype") << u"image/"_s;
        // The line break would put a second header line into the part, so the whole type must be
        // refused.
        QTest::newRow("header injection") << u"image/png\r\nX-Evil: 1"_s;
        QTest::newRow("empty") << QString();
    }
    void uploadRejectsInvalidMimeTypeBeforeSending() {
        QFETCH(QString, mimeType);
        ScriptedHttpServer server(always(answer(200, "application/json", "{}")));
        ApiClient client(server.baseUrl(), fast);
        const auto outcome = await(client.uploadFile("x", u"a.bin"_s, mimeType, u"t"_s));
        // A bad argument is reported with a type of its own and not as a RequestFailure, since no
        // request was made.
        QVERIFY(outcome.failure<std::invalid_argument>());
        // Gives a request sent by mistake time to arrive; without the pause the list could be
        // empty merely because it was checked too early.
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void redirectsAreFollowed() {
        ScriptedHttpServer server([](const RecordedRequest& request) {
            // The old path answers with a Location that has no host, which stays on the same
            // server; other targets get the final object.
            if (request.target == "/v1/old")
                return ScriptedHttpServer::Reply{
                    ScriptedHttpServer::Action::Respond,
                    ScriptedHttpServer::response(302, {}, {}, "Location: /v1/new\r\n")};
            return answer(200, "application/json", R"({"moved":1})");
        });
        ApiClient client(server.baseUrl(), fast);
        const auto outcome = await(client.getJson(u"/v1/old"_s, u"t"_s));
        QVERIFY(outcome.value);
        // Only the second answer contains this key, so its presence shows that the redirect was
        // followed.
        QCOMPARE(outcome.value->value(u"moved"_s), QJsonValue(1));
        // The last request is the redirected one. Its origin is unchanged, so the token must go
        // with it.
        QCOMPARE(server.requests().last().header("authorization"), QList<QByteArray>{"Bearer t"});
    }

    // The token is never carried to another origin by a redirect.
    void crossOriginRedirectKeepsTheToken() {
        // Runs on the same host but on another port, which is enough to make it a different
        // origin.
        ScriptedHttpServer elsewhere(always(answer(200, "application/json", "{}")));
        const QByteArray location = "Location: " + elsewhere.baseUrl().toEncoded() + "/v1/x\r\n";
        ScriptedHttpServer server(always({ScriptedHttpServer::Action::Respond,
                                          ScriptedHttpServer::response(302, {}, {}, location)}));
        ApiClient client(server.baseUrl(), fast);
        const auto outcome = await(client.getJson(u"/v1/x"_s, u"secret-token"_s));
        // The call has to fail instead of continuing without the token: the other server must not
        // receive even a request that lacks it.
        QVERIFY(outcome.failure<RequestFailure>());
        QVERIFY(elsewhere.requests().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which provides the event loop that sockets and timers
// need without requiring a display.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_apiclient.moc"
