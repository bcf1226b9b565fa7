// Request latency of the local service over loopback: a history page of 15 from a room of
// 100 000 messages, and the contact list of a user in 2 000 rooms. Prints the median of
// kSamples requests besides the QBENCHMARK mean.
#include "TestHttpClient.h"
#include "TestServer.h"
#include "services/AccountService.h"
#include "services/ContactListQuery.h"
#include "services/MessageService.h"
#include "services/PasswordHasher.h"
#include "services/RoomService.h"
#include "storage/Database.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace zelk::test;
using namespace zelk::server;

namespace {

constexpr int kHistoryMessages = 100000;
constexpr int kRooms = 2000;
constexpr int kSamples = 300;

// Counts from a fixed base, so runs get the same times. History uses offsets 0 to 99 999, the
// peers' first messages 100 000 to 101 999 and later changes 200 000 upwards, so each group is
// newer than the one before.
QString timeAt(qint64 second) {
    return QDateTime::fromSecsSinceEpoch(1767225600 + second, Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace

class ServerBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
        m_server = std::make_unique<TestServer>();
        m_http = std::make_unique<TestHttpClient>(m_server->baseUrl());
        m_owner = m_server->signUp(QStringLiteral("owner"));
        const TestUser friendUser = m_server->signUp(QStringLiteral("friend"));

        QElapsedTimer timer;
        timer.start();
        DevServer& server = m_server->server();
        m_historyRoom = server.rooms().openDirect(m_owner.userId, friendUser.userId);
        // One transaction encloses the whole batch, so the 100 000 messages aren't committed one
        // by one from here.
        server.database().transaction([&] {
            for (int i = 0; i < kHistoryMessages; ++i) {
                // Even numbers come from the friend and odd ones from the owner, so the history
                // alternates between two senders.
                const TestUser& sender = i % 2 ? m_owner : friendUser;
                server.messages().send({sender.userId, sender.deviceId},
                                       {{"roomId", m_historyRoom},
                                        {"messageId", "history-" + QString::number(i)},
                                        {"ciphertext", "Сообщение номер " + QString::number(i)},
                                        {"sentAt", timeAt(i)},
                                        {"kind", "text"}});
            }
        });
        // restart() returns the elapsed time and starts again from zero, so the next report covers
        // only the rooms.
        qInfo("stored %d messages in %lld ms", kHistoryMessages, timer.restart());

        // Computed once and shared by all 2 000 peers, which keeps password hashing from being
        // repeated for each account.
        const PasswordHash password = PasswordHasher::hash(QStringLiteral("bench-pw"));
        server.database().transaction([&] {
            for (int i = 0; i < kRooms; ++i) {
                const QString userId = QStringLiteral("peer%1").arg(i);
                server.accounts().createUser(userId, password);
                const QString deviceId =
                    server.accounts().openSession(userId, "bench", "web").deviceId;
                // Position i holds the device of "peer<i>". changeOneRoom() looks devices up by
                // that number, so the order must not change.
                m_peerDevices.append(deviceId);
                const QString room = server.rooms().openDirect(m_owner.userId, userId);
                server.messages().send({userId, deviceId},
                                       {{"roomId", room},
                                        {"messageId", "peer-" + QString::number(i)},
                                        {"ciphertext", "Привет от " + userId},
                                        {"sentAt", timeAt(kHistoryMessages + i)},
                                        {"kind", "text"}});
            }
        });
        qInfo("stored %d rooms in %lld ms", kRooms, timer.elapsed());
    }

    void historyPage() {
        const QString path = historyPath();
        // Checked outside the measured block: a short page or an error answer would otherwise be
        // timed as if it were a full one.
        QCOMPARE(m_http->get(path, m_owner.token).json().value("messages").toArray().size(), 15);
        QBENCHMARK {
            m_http->get(path, m_owner.token);
        }
    }

    void contactList() {
        const QString path = QStringLiteral("/v1/contact-list");
        // Strictly more than kRooms, because the room with the friend comes on top of the 2 000
        // peers.
        QVERIFY(m_http->get(path, m_owner.token).json().value("contacts").toArray().size() >
                kRooms);
        // The measured time includes storing the message. medians() reports the request alone.
        QBENCHMARK {
            // A change first, so that the answer is computed rather than reused.
            changeOneRoom();
            m_http->get(path, m_owner.token);
        }
    }

    // Separate from the QBENCHMARK functions, which Qt Test may run many times.
    void medians() {
        reportMedian("history page of 15", historyPath());
        reportMedian("contact list of 2000 rooms, unchanged", QStringLiteral("/v1/contact-list"));
        // Commits without writing anything. Beside the unchanged case and the new-message case, it
        // shows what a commit alone adds to the next request.
        reportMedian("contact list of 2000 rooms, after an empty commit",
                     QStringLiteral("/v1/contact-list"),
                     [this] { m_server->server().database().transaction([] {}); });
        reportMedian("contact list of 2000 rooms, after a new message in one room",
                     QStringLiteral("/v1/contact-list"), [this] { changeOneRoom(); });
        reportQueryMedian();
    }

private:
    // Asks for messages before the middle of the history, offset 50 000, so the page isn't simply
    // the newest end of the room. The time contains colons, hence the percent-encoding.
    QString historyPath() const {
        return "/v1/rooms/" + m_historyRoom +
               "/messages?limit=15&before=" + QUrl::toPercentEncoding(timeAt(kHistoryMessages / 2));
    }

    // A peer's new message in one of the owner's rooms: the owner's list changes in one row.
    void changeOneRoom() {
        // Walks through the peers in turn: change 0 goes to peer0, change 2 001 to peer1.
        const int peer = m_changes % kRooms;
        const QString userId = QStringLiteral("peer%1").arg(peer);
        // The counter also forms the message id and the time, so across all benchmark functions
        // each change has a fresh id and is newer than the stored messages.
        m_server->server().messages().send(
            {userId, m_peerDevices[peer]},
            {{"roomId", RoomService::directRoomId(m_owner.userId, userId)},
             {"messageId", "change-" + QString::number(m_changes)},
             {"ciphertext", "Новое от " + userId},
             {"sentAt", timeAt(2 * kHistoryMessages + m_changes)},
             {"kind", "text"}});
        ++m_changes;
    }

    // change: run before each request, so that no kept answer serves it as it stands.
    void reportMedian(const char* what, const QString& path,
                      const std::function<void()>& change = {}) {
        QList<qint64> samples;
        QElapsedTimer timer;
        for (int i = 0; i < kSamples; ++i) {
            if (change)
                change();
            // Started after the change, so the sample holds the request and not the write before
            // it.
            timer.start();
            m_http->get(path, m_owner.token);
            samples.append(timer.nsecsElapsed());
        }
        std::sort(samples.begin(), samples.end());
        // Of 300 sorted samples the median is element 150 and the 95th percentile element 285,
        // which leaves 14 slower ones above it. The division by 1e6 turns nanoseconds into
        // milliseconds.
        qInfo("%s: median %.2f ms, 95th percentile %.2f ms over %d requests", what,
              samples[kSamples / 2] / 1e6, samples[kSamples * 95 / 100] / 1e6, kSamples);
    }

    // The answer's own cost after a change, without the HTTP round trip around it.
    void reportQueryMedian() {
        const ContactListQuery query(m_server->server().database());
        // An untimed first call keeps one-off costs of the new query object out of the samples.
        query.contactsJson(m_owner.userId);
        QList<qint64> samples;
        QElapsedTimer timer;
        for (int i = 0; i < kSamples; ++i) {
            // Stores a message before each sample and outside the timer, as reportMedian() does
            // with its change, so the two medians can be compared.
            changeOneRoom();
            timer.start();
            query.contactsJson(m_owner.userId);
            samples.append(timer.nsecsElapsed());
        }
        std::sort(samples.begin(), samples.end());
        qInfo("contact list rows after a new message in one room, in-process: median %.2f ms, "
              "95th percentile %.2f ms over %d requests",
              samples[kSamples / 2] / 1e6, samples[kSamples * 95 / 100] / 1e6, kSamples);
    }

    std::unique_ptr<TestServer> m_server;
    // Destroyed before m_server, as members go in reverse order, so the client never outlives the
    // service it talks to.
    std::unique_ptr<TestHttpClient> m_http;
    TestUser m_owner;
    QString m_historyRoom;
    QStringList m_peerDevices;
    // Never reset between functions: starting again from 0 would repeat message ids already
    // stored.
    int m_changes = 0;
};

QTEST_GUILESS_MAIN(ServerBench)
#include "bench_server.moc"
