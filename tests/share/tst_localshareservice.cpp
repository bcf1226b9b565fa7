/*
 * Tests the share service from the other end of its local socket. A client sends one message,
 * collects the answer until the service closes the connection, and the signals raised meanwhile
 * are compared with what the message should cause. Service and client live on the same thread, so
 * the waiting has to keep the event loop running.
 */
#include "platform/LocalShareService.h"
#include "share/SharedItemsMessage.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

// The running app's end of the local socket: it takes one line of shared items from the same
// user and answers "ok"; anything else closes the connection and shares nothing.
class LocalShareServiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;

    // A temporary directory keeps the test away from the socket of an app that is really running.
    QString socketPath() const { return m_runtime.filePath(u"zelk-test.sock"_s); }

    // What the service answered to `message` before it closed the connection.
    static QByteArray exchange(const QString& path, const QByteArray& message) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000))
            return "no connection";
        socket.write(message);
        QByteArray answer;
        // Qt's qWaitFor processes events between checks, which lets the service accept, read and
        // answer on this same thread.
        const bool closed = QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return socket.state() == QLocalSocket::UnconnectedState;
            },
            3000);
        // The last readAll() picks up bytes that came in between the previous read and the close.
        // Both failure texts are non-empty, because an empty answer is the expected sign of a
        // refusal.
        return closed ? answer + socket.readAll() : QByteArray("left open");
    }

private slots:
    // itemsShared is 3 for a real list, 0 for an accepted message without items, and -1 for a
    // refused one.
    void takesSharedItemsAndRefusesTheRest_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("itemsShared");
        const QList<SharedItem> items{
            {.path = u"/tmp/a.png"_s, .type = SharedItemType::Image, .mimeType = u"image/png"_s},
            {.path = u"Привет"_s, .type = SharedItemType::Text},
            {.path = u"/tmp/c.mp4"_s, .type = SharedItemType::Video, .duration = 1500},
        };
        QTest::newRow("items") << SharedItemsMessage::encode(items) << 3;
        QTest::newRow("no items: only the window") << SharedItemsMessage::encode({}) << 0;
        QTest::newRow("not JSON") << "rm -rf /\n"_ba << -1;
        QTest::newRow("no list") << "{\"items\":3}\n"_ba << -1;
        QTest::newRow("unknown type")
            << "{\"items\":[{\"path\":\"/a\",\"type\":\"program\"}]}\n"_ba << -1;
        QTest::newRow("path not text") << "{\"items\":[{\"path\":7,\"type\":\"file\"}]}\n"_ba << -1;
        // That is 1,126,400 bytes with no line end, so the service has to give up by itself
        // instead of waiting for the rest.
        QTest::newRow("endless line") << QByteArray(1100 * 1024, 'x') << -1;
    }
    void takesSharedItemsAndRefusesTheRest() {
        QFETCH(QByteArray, message);
        QFETCH(int, itemsShared);
        LocalShareService service(socketPath(), {});
        QVERIFY(service.listen());
        // The spies must exist before the exchange, as they record only what is emitted after
        // their creation.
        QSignalSpy shared(&service, &ShareService::itemsShared);
        QSignalSpy window(&service, &ShareService::windowRequested);

        const QByteArray answer = exchange(socketPath(), message);
        QCOMPARE(answer, itemsShared < 0 ? ""_ba : "ok\n"_ba);
        // An accepted message asks for the window even with no items, while itemsShared needs at
        // least one.
        QCOMPARE(window.size(), itemsShared < 0 ? 0 : 1);
        QCOMPARE(shared.size(), itemsShared > 0 ? 1 : 0);
        if (itemsShared > 0) {
            const auto items = shared.first().first().value<QList<SharedItem>>();
            QCOMPARE(items.size(), itemsShared);
            // These checks fit the one row with a positive count. Another such row would need the
            // same values at these places.
            QCOMPARE(items.at(0).mimeType, u"image/png"_s);
            QCOMPARE(items.at(1).path, u"Привет"_s);
            QCOMPARE(items.at(2).duration, 1500);
        }
    }

    void takesOverASocketLeftBehind() {
        // An ordinary file stands in for the leftover: the path is taken, but nobody listens
        // there.
        QFile stale(socketPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        LocalShareService service(socketPath(), {});
        QVERIFY(service.listen());
        QCOMPARE(exchange(socketPath(), SharedItemsMessage::encode({})), "ok\n"_ba);
    }
};

} // namespace zelk

QTEST_GUILESS_MAIN(zelk::LocalShareServiceTest)
#include "tst_localshareservice.moc"
