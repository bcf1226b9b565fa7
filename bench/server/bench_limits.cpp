// What hostile requests cost the service in memory. Runs zelk-devserver as its own process and
// reads its resident size (VmRSS) and peak (VmHWM) from /proc after each of: a 200 MiB header
// line, 200 MiB bodies declared on the JSON and upload routes, 10 000 headers, and an accepted
// 40 MiB upload (peak while it is handled, resident once it is answered).
#include "TestHttpClient.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk::test;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kAttackBytes = 200 * kMiB;

// Both figures stay 0 when the status file can't be opened, so a zero in the report means "not
// read" rather than "no memory used".
struct Memory {
    qint64 residentMiB = 0;
    qint64 peakMiB = 0;
};

// Scans the kernel's text status line by line and keeps the two fields it needs. A pid of 0, which
// QProcess gives when nothing runs, leads to the same zero result as any other file that can't be
// opened.
Memory memoryOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    Memory memory;
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Both wanted labels are six characters long, so one mid(6) serves either: "VmRSS:   51200
        // kB" gives 51200, stored as 50 MiB. Other lines yield a meaningless number that the
        // checks below drop, and split returns at least one element even for an empty line, so
        // first() has something to take.
        const qint64 kib = line.mid(6).trimmed().split(' ').first().toLongLong();
        if (line.startsWith("VmRSS:"))
            memory.residentMiB = kib / 1024;
        else if (line.startsWith("VmHWM:"))
            memory.peakMiB = kib / 1024;
    }
    return memory;
}

// Sends head, then up to tailBytes of filler for as long as the service keeps the connection;
// returns how much of the filler went out before it closed.
qint64 sendUntilClosed(quint16 port, const QByteArray& head, qint64 tailBytes) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write(head);
    const QByteArray filler(256 * 1024, 'a');
    qint64 sent = 0;
    while (sent < tailBytes && socket.state() == QAbstractSocket::ConnectedState) {
        // Refills only while under 4 MiB is queued, which keeps the bench from buffering the whole
        // 200 MiB itself. The count covers what was handed to the socket, so it can run ahead of
        // the network by the queue, at most 4 MiB plus one 256 KiB chunk.
        if (socket.bytesToWrite() < 4 * kMiB) {
            socket.write(filler);
            sent += filler.size();
        }
        // No event loop runs here, so these two waits are what drive the socket: the first pushes
        // queued bytes out, the second picks up a reply or a close, which changes the state the
        // loop tests.
        socket.waitForBytesWritten(100);
        socket.waitForReadyRead(0);
    }
    // With tailBytes 0 the loop never runs, and this wait is what sends the head. It gives the
    // service 10 seconds to close; the check skips it for a socket that has already disconnected.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(10000);
    return sent;
}

// Builds a complete request head, closed by the blank line. For 10 000 headers it comes to about
// 175 KiB, so the number of lines is the load here, not their size.
QByteArray manyHeaders(int count) {
    QByteArray head = "GET /v1/profile HTTP/1.1\r\n";
    for (int i = 0; i < count; ++i)
        head += "X-Filler-" + QByteArray::number(i) + ": x\r\n";
    return head + "\r\n";
}

} // namespace

class LimitsBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_service.setProgram(QStringLiteral(ZELK_DEVSERVER_PATH));
        // Port 0 leaves the choice of port to the service, which is why the number is read back
        // from its output below.
        m_service.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--data"), m_data.path()});
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.start();
        QVERIFY(m_service.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] {
                m_service.waitForReadyRead(100);
                m_output += m_service.readAllStandardOutput();
                return m_output.contains("\nport ");
            },
            20000));
        // Skips the six characters of "\nport " and takes the digits up to the line end: "\nport
        // 40123\n" gives 40123. Text that isn't a number converts to 0 and fails the check below.
        const qsizetype at = m_output.indexOf("\nport ") + 6;
        m_port = quint16(m_output.mid(at, m_output.indexOf('\n', at) - at).toUInt());
        QVERIFY(m_port != 0);
        report("started");
    }

    void cleanupTestCase() {
        m_service.terminate();
        m_service.waitForFinished(5000);
    }

    void hostileRequests_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("tailBytes");
        // The filler holds no line break, so this header line never ends.
        QTest::newRow("200 MiB header line")
            << QByteArray("GET /v1/profile HTTP/1.1\r\nX-Long: ") << kAttackBytes;
        QTest::newRow("200 MiB json body")
            << "POST /v1/messages HTTP/1.1\r\nContent-Length: " + QByteArray::number(kAttackBytes) +
                   "\r\n\r\n"
            << kAttackBytes;
        QTest::newRow("200 MiB upload body")
            << "POST /v1/files/upload HTTP/1.1\r\nContent-Length: " +
                   QByteArray::number(kAttackBytes) + "\r\n\r\n"
            << kAttackBytes;
        QTest::newRow("10 000 headers") << manyHeaders(10000) << qint64(0);
    }

    void hostileRequests() {
        QFETCH(QByteArray, head);
        QFETCH(qint64, tailBytes);
        const qint64 sent = sendUntilClosed(m_port, head, tailBytes);
        qInfo("%lld MiB of filler sent before the service closed", sent / kMiB);
        report(QTest::currentDataTag());
    }

    void acceptedLargeUpload() {
        TestHttpClient http(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)));
        const HttpResult signUp =
            http.postJson(QStringLiteral("/v1/auth/sign-up"),
                          {{QStringLiteral("userId"), QStringLiteral("bench")},
                           {QStringLiteral("password"), QStringLiteral("secret-pw")},
                           {QStringLiteral("platform"), QStringLiteral("web")},
                           {QStringLiteral("deviceName"), QStringLiteral("bench")}});
        const QString token = signUp.json().value(QStringLiteral("authToken")).toString();
        QVERIFY(!token.isEmpty());
        const QByteArray body = "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                                "filename=\"big.bin\"\r\nContent-Type: application/octet-stream"
                                "\r\n\r\n" +
                                QByteArray(40 * kMiB, 'z') + "\r\n--B--\r\n";
        const HttpResult upload = http.send("POST", QStringLiteral("/v1/files/upload"), body, token,
                                            {{"Content-Type", "multipart/form-data; boundary=B"}});
        QCOMPARE(upload.status, 201);
        // Gives the service half a second to release what the upload used before the resident size
        // is read.
        QTest::qWait(500);
        report("after an accepted 40 MiB upload");
    }

private:
    // The peak is a high-water mark for the whole life of the process, so a step's own cost shows
    // only when it rises above the steps before it.
    void report(const char* step) {
        const Memory memory = memoryOf(m_service.processId());
        qInfo("%s: resident %lld MiB, peak so far %lld MiB", step, memory.residentMiB,
              memory.peakMiB);
    }

    // Declared before the process so that it is destroyed after it: the directory outlives the
    // service that writes there.
    QTemporaryDir m_data;
    QProcess m_service;
    QByteArray m_output;
    quint16 m_port = 0;
};

QTEST_GUILESS_MAIN(LimitsBench)
#include "bench_limits.moc"
