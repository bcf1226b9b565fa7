// Live delivery over "/ws": 50 sockets joined to 10 rooms of 5, 1 000 messages per second in
// total for 10 seconds over loopback. Prints the throughput, the p50 / p99 latency from a send
// to each other member's receipt, lost receipts and the resident memory along the way. The
// service runs on the main thread, the clients on their own thread.
#include "DevServer.h"
#include "TestServer.h"
#include "services/RoomService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zelk::test;

namespace {

constexpr int kRooms = 10;
constexpr int kMembersPerRoom = 5;
constexpr int kMessagesPerSecond = 1000;
constexpr int kSeconds = 10;
// At 1 000 messages per second, a tick that comes on time sends about 10 messages.
constexpr int kTickMs = 10;

// One entry per socket. The list is filled room by room, so room r owns entries r * 5 to r * 5 +
// 4, and tick() relies on that order.
struct Member {
    TestUser user;
    QString roomId;
};

// Reads this process, so the figure covers the service and the load clients together. Returns 0 if
// the value can't be read.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// All client sockets; lives on the client thread.
class LoadClients : public QObject {
    Q_OBJECT

public:
    LoadClients(QUrl url, QList<Member> members)
        : m_url(std::move(url))
        , m_members(std::move(members)) {}

    // Has to run on the client thread, because the sockets become children of this object and must
    // live in its thread. The clock starts once here and times both sends and receipts.
    void start() {
        m_clock.start();
        for (qsizetype i = 0; i < m_members.size(); ++i) {
            auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            m_sockets.append(socket);
            // The handlers are connected before open(), and the captured index ties each socket to
            // its entry in m_members.
            connect(socket, &QWebSocket::textMessageReceived, this,
                    [this, i](const QString& text) { onFrame(i, text); });
            connect(socket, &QWebSocket::connected, this, [this, socket, i] {
                send(socket, {{"type", "join"},
                              {"roomId", m_members[i].roomId},
                              {"authToken", m_members[i].user.token}});
            });
            socket->open(m_url);
        }
    }

    // These results are filled on the client thread and read by the main thread after finished().
    std::vector<qint64> latenciesUs;
    qint64 sent = 0;
    qint64 expectedReceipts = 0;
    qint64 receipts = 0;
    qint64 loadMs = 0;
    QList<qint64> memoryKiB;

signals:
    void finished();

private:
    void onFrame(qsizetype index, const QString& text) {
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString type = frame.value("type").toString();
        // The counter moves only on "joined" frames. The load starts with the last of the 50, so
        // no message is sent while a member is still outside its room.
        if (type == QLatin1String("joined") && ++m_joined == m_members.size()) {
            startLoad();
        } else if (type == QLatin1String("message") &&
                   frame.value("senderId").toString() != m_members[index].user.userId) {
            // Frames from the member itself were filtered out above, and an id that this run
            // didn't send is ignored. Entries stay in the hash after a match, since four members
            // look up the same message.
            const auto sentAt = m_sentAtUs.constFind(frame.value("messageId").toString());
            if (sentAt != m_sentAtUs.cend()) {
                latenciesUs.push_back(m_clock.nsecsElapsed() / 1000 - *sentAt);
                ++receipts;
            }
        }
    }

    void startLoad() {
        memoryKiB.append(residentKiB());
        m_loadClock.start();
        auto* ticker = new QTimer(this);
        // A coarse timer may shift its timeouts to save wakeups; at a 10 ms interval the precise
        // type keeps the sends evenly spread.
        ticker->setTimerType(Qt::PreciseTimer);
        connect(ticker, &QTimer::timeout, this, [this, ticker] { tick(ticker); });
        ticker->start(kTickMs);
    }

    void tick(QTimer* ticker) {
        // The target follows elapsed time, not the number of ticks, so a late tick catches up: at
        // 2 500 ms, 2 500 messages are due, however many ticks have fired. The cap stops the total
        // at 10 000.
        const qint64 due = std::min<qint64>(kMessagesPerSecond * kSeconds,
                                            m_loadClock.elapsed() * kMessagesPerSecond / 1000);
        while (sent < due) {
            const qsizetype room = sent % kRooms;
            // Rooms rotate with each message and senders with each full round of rooms. For sent =
            // 23 the room is 3 and the sender 23 / 10 % 5 = 2, giving entry 17; 50 messages in a
            // row use each socket once.
            const qsizetype index = room * kMembersPerRoom + (sent / kRooms) % kMembersPerRoom;
            const Member& member = m_members[index];
            const QString messageId = QStringLiteral("bench-%1").arg(sent);
            // Recorded before the send, so that the entry exists by the time a receipt looks it up
            // and the latency includes the cost of sending.
            m_sentAtUs.insert(messageId, m_clock.nsecsElapsed() / 1000);
            send(m_sockets[index],
                 {{"type", "message"},
                  {"roomId", member.roomId},
                  {"messageId", messageId},
                  {"senderId", member.user.userId},
                  {"senderDeviceId", member.user.deviceId},
                  {"ciphertext", "Сообщение нагрузочного теста"},
                  {"sentAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                  {"kind", "text"}});
            ++sent;
            expectedReceipts += kMembersPerRoom - 1;
            // True at 5 000 and 10 000 messages. With the sample in startLoad() and the one after
            // the pause, this makes the four values that the report labels.
            if (sent % (kMessagesPerSecond * kSeconds / 2) == 0)
                memoryKiB.append(residentKiB());
        }
        if (sent < kMessagesPerSecond * kSeconds)
            return;
        ticker->stop();
        // Covers the sending phase only; the pause for late receipts below doesn't lower the
        // reported throughput.
        loadMs = m_loadClock.elapsed();
        // Let the last receipts arrive, then report.
        QTimer::singleShot(3000, this, [this] {
            memoryKiB.append(residentKiB());
            emit finished();
        });
    }

    static void send(QWebSocket* socket, const QJsonObject& frame) {
        socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    QUrl m_url;
    QList<Member> m_members;
    QList<QWebSocket*> m_sockets;
    QHash<QString, qint64> m_sentAtUs;
    QElapsedTimer m_clock;
    QElapsedTimer m_loadClock;
    int m_joined = 0;
};

} // namespace

class RealtimeBench : public QObject {
    Q_OBJECT

private slots:
    void liveDelivery() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
        // The service needs this thread's event loop to answer, and loop.exec() below provides it
        // during the load.
        TestServer server;
        QList<Member> members;
        for (int room = 0; room < kRooms; ++room) {
            QList<TestUser> users;
            QStringList ids;
            for (int m = 0; m < kMembersPerRoom; ++m) {
                users.append(server.signUp(QStringLiteral("load%1_%2").arg(room).arg(m)));
                ids.append(users.last().userId);
            }
            const QString roomId =
                server.server().rooms().createGroup(ids.first(), QStringLiteral("Нагрузка"), ids);
            for (const TestUser& user : users)
                members.append({user, roomId});
        }
        QUrl url = server.baseUrl();
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/ws"));

        QThread clientThread;
        // Created without a parent, as an object with a parent can't be moved to another thread.
        // The finished connection deletes it when the thread ends.
        auto* clients = new LoadClients(url, members);
        clients->moveToThread(&clientThread);
        connect(&clientThread, &QThread::finished, clients, &QObject::deleteLater);
        clientThread.start();

        // Runs the body once, since one pass already takes over 13 seconds. start() is queued to
        // the client thread, and finished() comes back as a queued call that ends the loop here.
        QBENCHMARK_ONCE {
            QEventLoop loop;
            connect(clients, &LoadClients::finished, &loop, &QEventLoop::quit);
            QMetaObject::invokeMethod(clients, &LoadClients::start);
            loop.exec();
        }

        std::vector<qint64> latencies = clients->latenciesUs;
        std::sort(latencies.begin(), latencies.end());
        // Takes the element at p * (n - 1), rounded down: with 40 000 sorted latencies p50 is
        // element 19999 and p99 is 39599. Microseconds become milliseconds, and an empty list
        // gives 0.
        const auto percentile = [&](double p) {
            return latencies.empty()
                       ? 0.0
                       : latencies[static_cast<size_t>(p * (latencies.size() - 1))] / 1000.0;
        };
        qInfo("sent %lld messages in %lld ms: %.0f messages/s", clients->sent, clients->loadMs,
              clients->sent * 1000.0 / std::max<qint64>(1, clients->loadMs));
        qInfo("receipts %lld of %lld (lost %lld)", clients->receipts, clients->expectedReceipts,
              clients->expectedReceipts - clients->receipts);
        qInfo("latency p50 %.2f ms, p99 %.2f ms, max %.2f ms", percentile(0.5), percentile(0.99),
              percentile(1.0));
        QStringList memory;
        for (qint64 kib : clients->memoryKiB)
            memory.append(QString::number(kib / 1024) + QStringLiteral(" MiB"));
        qInfo("resident memory (start, middle, end, settled): %s", qPrintable(memory.join(", ")));
        // Copied out now because clients is deleted once the thread finishes. The comparison comes
        // last because a failed QCOMPARE returns at once, and destroying a QThread that still runs
        // aborts the program.
        const qint64 receipts = clients->receipts;
        const qint64 expected = clients->expectedReceipts;
        clientThread.quit();
        clientThread.wait();
        QCOMPARE(receipts, expected);
    }
};

QTEST_GUILESS_MAIN(RealtimeBench)
#include "bench_realtime.moc"
