// What one client connection may hold of the service: head size and header count, bodies
// refused by their declared length, stalled and idle connections, connections per address.
#include "RealtimeTestClient.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace zelk::test;
using namespace std::chrono_literals;

namespace {

// A client that writes raw bytes and keeps what comes back.
class RawConnection {
public:
    // The handlers are connected before connectToHost(), so neither early bytes nor an immediate
    // close is missed. They capture this, so the object must stay where it was built.
    explicit RawConnection(quint16 port) {
        QObject::connect(&m_socket, &QTcpSocket::readyRead,
                         [this] { m_received += m_socket.readAll(); });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { m_closed = true; });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }

    void write(const QByteArray& bytes) { m_socket.write(bytes); }
    void close() { m_socket.disconnectFromHost(); }
    bool closed() const { return m_closed; }
    const QByteArray& received() const { return m_received; }
    // Counts status lines in all the bytes so far, so several answers on one connection add up.
    int answers() const { return int(m_received.count("HTTP/1.1 ")); }
    // "HTTP/1.1 " is 9 characters long, so "HTTP/1.1 431 ..." gives 431. With nothing received the
    // result is 0.
    int firstStatus() const { return m_received.mid(9, 3).toInt(); }
    QString firstError() const {
        // Takes all that follows the first blank line as one JSON document, so it suits a
        // connection that got a single answer. With a second answer behind it the parse fails and
        // the error comes back empty.
        const qsizetype bodyStart = m_received.indexOf("\r\n\r\n") + 4;
        return QJsonDocument::fromJson(m_received.mid(bodyStart))
            .object()
            .value(QStringLiteral("error"))
            .toString();
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_closed = false;
};

// Yields whole header lines without the blank line that ends a head, so the caller decides whether
// the head is finished.
QByteArray headers(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "X-Filler-" + QByteArray::number(i) + ": x\r\n";
    return lines;
}

} // namespace

class LimitsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
        zelk::server::DevServerOptions options;
        options.maxUploadBytes = 1000;
        // Short limits let the tests for stalled and idle connections finish quickly. They hold
        // for each test that uses m_server, so a connection there must not pause for long between
        // writes.
        options.connectionLimits.headTimeout = 150ms;
        options.connectionLimits.idleTimeout = 150ms;
        m_server = std::make_unique<TestServer>(options);
    }

    void refusedBeforeTheBodyIsRead_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        const QString tooLarge = QStringLiteral("request_header_fields_too_large");
        // 70 × 1024 = 71,680 characters with no line end, against 65,536 in 64 KiB: the refusal
        // has to come while the line is still open.
        QTest::newRow("header line past 64 KiB")
            << "GET /v1/profile HTTP/1.1\r\nX-Long: " + QByteArray(70 * 1024, 'a') << 431
            << tooLarge;
        QTest::newRow("101 headers") << "GET /v1/profile HTTP/1.1\r\n" + headers(101) + "\r\n"
                                     << 431 << tooLarge;
        // Without the closing blank line, the count itself must bring the refusal; waiting for the
        // end of the head would run into the time limit instead.
        QTest::newRow("101 headers, head not finished")
            << "GET /v1/profile HTTP/1.1\r\n" + headers(101) << 431 << tooLarge;
        // Declares 2 × 1,048,576 bytes and sends one of them.
        QTest::newRow("json body over its limit")
            << QByteArray("POST /v1/messages HTTP/1.1\r\nContent-Length: 2097152\r\n\r\n{") << 413
            << "payload_too_large";
        QTest::newRow("upload over its limit")
            << QByteArray("POST /v1/files/upload HTTP/1.1\r\nContent-Length: 300000\r\n\r\n") << 413
            << "file_too_large";
        // The declared length is judged even where no route matches, so the answer is 413 and not
        // 404.
        QTest::newRow("unknown route, body over the json limit")
            << QByteArray("PUT /nothing HTTP/1.1\r\nContent-Length: 2097152\r\n\r\n") << 413
            << "payload_too_large";
        // A chunked body does not tell its size in advance, so there is no length to hold against
        // a limit.
        QTest::newRow("length not declared")
            << QByteArray("POST /v1/messages HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n")
            << 411 << "length_required";
        // With two different lengths it is unclear where the body ends and the next request
        // begins.
        QTest::newRow("conflicting lengths")
            << QByteArray("POST /v1/messages HTTP/1.1\r\nContent-Length: 1\r\n"
                          "Content-Length: 2\r\n\r\n")
            << 400 << "bad_request";
    }

    // The answer comes from the declared length alone: no body byte has been sent.
    void refusedBeforeTheBodyIsRead() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QString, error);
        RawConnection connection(m_server->port());
        connection.write(request);
        // Waiting for the close first means the whole answer has arrived before its status and
        // error are parsed.
        QTRY_VERIFY(connection.closed());
        QCOMPARE(connection.firstStatus(), status);
        QCOMPARE(connection.firstError(), error);
    }

    // Heads at the limits, bodies split over several writes and requests that share one write
    // are all followed to their ends and answered in turn on the same connection.
    void requestsWithinTheLimitsPassOnOneConnection() {
        RawConnection connection(m_server->port());
        // 99 fillers and X-Long make 100 headers, one fewer than the refused 101, and 60 × 1024 =
        // 61,440 characters keep the long line under 64 KiB.
        connection.write("GET /v1/profile HTTP/1.1\r\n" + headers(99) +
                         "X-Long: " + QByteArray(60 * 1024, 'a') + "\r\n\r\n");
        QTRY_COMPARE(connection.answers(), 1);
        // The body is split five and five: {"a": here and "bc"} at the start of the next write
        // make the declared 10 bytes, so the GET right behind them must be read as a new request.
        // That write also carries the beginning of a third request, completed by the last one.
        connection.write("POST /v1/messages HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"a\":");
        connection.write("\"bc\"}GET /v1/profile HTTP/1.1\r\n\r\nGET /v1/pro");
        connection.write("file HTTP/1.1\r\n\r\n");
        QTRY_COMPARE(connection.answers(), 4);
        // No request carries a token, so 401 is the normal answer here. Four of them show that
        // none was refused for its size or merged with its neighbour.
        QCOMPARE(connection.received().count("HTTP/1.1 401"), 4);
        QVERIFY(!connection.closed());
    }

    void stalledRequestsAreClosed_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("half a request line") << QByteArray("GET /v1/pro");
        QTest::newRow("head without its end") << QByteArray("GET /v1/profile HTTP/1.1\r\nA: b\r\n");
        // Sends 4 of the 10 declared bytes, so the head is complete and the body is what stalls.
        QTest::newRow("body cut short")
            << QByteArray("POST /v1/messages HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"a\"");
    }

    void stalledRequestsAreClosed() {
        QFETCH(QByteArray, request);
        RawConnection connection(m_server->port());
        connection.write(request);
        QTRY_VERIFY(connection.closed());
        QCOMPARE(connection.answers(), 0);
    }

    void idleKeptAliveConnectionIsClosedAfterItsAnswer() {
        RawConnection connection(m_server->port());
        connection.write("GET /v1/profile HTTP/1.1\r\n\r\n");
        QTRY_COMPARE(connection.answers(), 1);
        QTRY_VERIFY(connection.closed());
    }

    void webSocketIsNotClosedAsIdle() {
        RealtimeTestClient client(m_server->baseUrl());
        QTRY_COMPARE(client.socket().state(), QAbstractSocket::ConnectedState);
        QTest::qWait(600); // several idle and head time limits
        QCOMPARE(client.socket().state(), QAbstractSocket::ConnectedState);
    }

    // Needs a server of its own: the 150 ms idle limit of the shared one would close the two held
    // connections and free their places.
    void connectionsPerAddressAreCapped() {
        zelk::server::DevServerOptions options;
        options.connectionLimits.maxConnectionsPerAddress = 2;
        TestServer server(options);
        // Held by pointer because the socket handlers capture the object's address, which must not
        // change when the vector grows.
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < 2; ++i) {
            open.push_back(std::make_unique<RawConnection>(server.port()));
            open.back()->write("GET /v1/profile HTTP/1.1\r\nConnection: keep-alive\r\n\r\n");
            // The answer proves that the server has taken this connection in before the next one
            // is opened, so the third is surely the one over the cap.
            QTRY_COMPARE(open.back()->answers(), 1);
        }
        RawConnection third(server.port());
        QTRY_VERIFY(third.closed());
        QCOMPARE(third.answers(), 0);

        open.front()->close();
        QTRY_VERIFY(open.front()->closed());
        // The client may see its close before the server has freed the place, so the check is
        // repeated, each time with a new connection.
        QTRY_VERIFY(isServedOnANewConnection(server.port()));
    }

private:
    // Stops at an answer, a close or after 2 s. A refused connection is closed early, which
    // returns false soon enough for the caller to try again, and the socket closes when the
    // function returns, so an attempt does not keep a place.
    static bool isServedOnANewConnection(quint16 port) {
        RawConnection connection(port);
        connection.write("GET /v1/profile HTTP/1.1\r\n\r\n");
        QElapsedTimer waited;
        waited.start();
        while (connection.answers() == 0 && !connection.closed() && waited.elapsed() < 2000)
            QTest::qWait(10);
        return connection.answers() == 1;
    }

    std::unique_ptr<TestServer> m_server;
};

QTEST_GUILESS_MAIN(LimitsTest)
#include "tst_limits.moc"
