// The conversation's realtime connection against the in-process service: joining with
// retries, the notice after a refusal, a shared attempt, and the hand-over of messages.
#include "TestHttpClient.h"
#include "TestSession.h"
#include "TwoUserFixture.h"
#include "support/AwaitTask.h"

#include "api/ApiClient.h"
#include "features/chat/RoomConnection.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The service, its users and the room are made once and shared, while each test builds its own
// ApiClient and RoomConnection, so joins and notices do not carry over. The client is declared
// before the connection that points to it and so outlives it.
class RoomConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_fixture = std::make_unique<TwoUserFixture>();
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false"_s);
        m_alice = m_fixture->alice;
        m_bob = m_fixture->bob;
        m_carol = m_fixture->server.signUp(u"carol"_s);
        TestHttpClient http(m_fixture->server.baseUrl());
        // Alice opens the room with Bob alone. Carol has an account but no place in it, which the
        // refusal test relies on; adding her here would let her joins succeed.
        m_room = http.postJson(u"/v1/rooms/direct"_s,
                               {{u"participantUserIds"_s, QJsonArray{m_bob.userId}}}, m_alice.token)
                     .json()
                     .value("roomId"_L1)
                     .toString();
        // A reply without a room id turns into an empty string, so a failed request is caught here
        // and not as a puzzling join failure later.
        QVERIFY(!m_room.isEmpty());
    }

    void joinsAndHandsOverMessages() {
        ApiClient api(m_fixture->server.baseUrl());
        RoomConnection connection(&api);
        connection.setRoomId(m_room);
        QSignalSpy notices(&connection, &RoomConnection::notice);
        QVERIFY(awaitValue(connection.ensureRealtimeReady(sessionOf(m_alice))));
        QVERIFY(connection.isRealtimeConnected());
        // Joining removes a realtime notice that may be shown.
        QCOMPARE(notices.size(), 1);
        // An empty text is the signal to take a notice away, not a notice without words.
        QCOMPARE(notices.first().first().toString(), QString());

        ChatMessage message;
        message.messageId = u"m1"_s;
        message.roomId = m_room;
        message.senderId = m_alice.userId;
        message.senderDeviceId = m_alice.deviceId;
        message.ciphertext = u"привет"_s;
        message.sentAt = ChatMessage::currentSentAt();
        QVERIFY(awaitValue(connection.handOver(message)));
        // With the socket gone the hand-over fails and the room counts as not joined.
        awaitValue(connection.realtimeClient().disconnect());
        // The failed hand-over comes before the check of the connection state, because the order
        // under test is: socket gone, message not delivered, room no longer joined.
        QVERIFY(!awaitValue(connection.handOver(message)));
        QVERIFY(!connection.isRealtimeConnected());
    }

    void refusalAfterThreeAttempts_data() {
        QTest::addColumn<bool>("showError");
        QTest::newRow("notices wanted") << true;
        QTest::newRow("quiet") << false;
    }
    // Both calls are made before either is awaited, so the second finds the first attempt still
    // running. If they did not share it, the refusals would come to twice joinAttempts.
    void refusalAfterThreeAttempts() {
        QFETCH(bool, showError);
        ApiClient api(m_fixture->server.baseUrl());
        RoomConnection connection(&api);
        connection.setRoomId(m_room);
        // Shortens the pause between attempts, which would otherwise make the test wait for the
        // real steps.
        connection.setRetryStep(std::chrono::milliseconds(1));
        QSignalSpy notices(&connection, &RoomConnection::notice);
        QSignalSpy states(&connection, &RoomConnection::isRealtimeConnectedChanged);
        QSignalSpy refusals(&connection.realtimeClient(), &ChatRealtimeClient::errors);

        // Carol is no member: the service refuses every join. Two callers share one attempt.
        auto first = connection.connectRealtime(sessionOf(m_carol), showError);
        auto second = connection.connectRealtime(sessionOf(m_carol), showError);
        QVERIFY(await(std::move(first)).finished);
        QVERIFY(await(std::move(second)).finished);

        QVERIFY(!connection.isRealtimeConnected());
        // The connection was down before and stays down, so no change may be signalled.
        QCOMPARE(states.size(), 0);
        QCOMPARE(refusals.size(), RoomConnection::joinAttempts);
        // Each refusal removes a realtime notice; the outcome of the attempt comes last.
        QCOMPARE(notices.last().first().toString(),
                 showError
                     ? u"Realtime временно недоступен. Сообщения отправятся обычным способом."_s
                     : QString());
    }

    void timedOutJoinsShowNothing() {
        ApiClient api(m_fixture->server.baseUrl());
        RoomConnection connection(&api);
        connection.setRoomId(m_room);
        connection.setRetryStep(std::chrono::milliseconds(1));
        // With no time allowed the joins expire instead of being refused. The caller learns of it
        // from the false result; the single notice is empty, even though the connection was not
        // made.
        connection.realtimeClient().setJoinTimeout(std::chrono::milliseconds(0));
        QSignalSpy notices(&connection, &RoomConnection::notice);
        QVERIFY(!awaitValue(connection.ensureRealtimeReady(sessionOf(m_alice))));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QString());
    }

private:
    // Holds the in-process service, so it has to live as long as the tests that connect to it.
    std::unique_ptr<TwoUserFixture> m_fixture;
    TestUser m_alice, m_bob, m_carol;
    QString m_room;
};

QTEST_GUILESS_MAIN(RoomConnectionTest)
#include "tst_roomconnection.moc"
