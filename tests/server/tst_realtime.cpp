// The "/ws" side of the service with real WebSocket clients: joins, live delivery and its
// acknowledgements, broadcasts of REST changes, presence, bad frames and the assistant.
#include "RealtimeTestClient.h"
#include "TwoUserFixture.h"

#include "demo/DemoBot.h"
#include "realtime/RealtimeHub.h"
#include "realtime/SocketSession.h"

#include "services/DeliveryService.h"
#include "services/MessageService.h"

#include <QHostAddress>
#include <QTcpSocket>

using namespace zelk::test;
using zelk::server::MessageRecord;
using zelk::server::SocketSession;

namespace {

// Drives the "/ws" endpoint and the REST API of a server living in the same process, and checks
// which JSON frames each connected client receives. A typical test connects clients, joins each to
// a room with a token, sends something over a socket or REST, and waits for the resulting frames.
// The users, the server and two rooms are shared by the whole run, so stored messages carry over
// from one test to the next and message ids have to differ between tests. Clients are local to a
// test, and the next test starts once the server has no connection left.
QJsonObject messageFrame(const TestUser& sender, const QString& roomId, const QString& messageId,
                         const QString& text) {
    return {{"type", "message"},
            {"roomId", roomId},
            {"messageId", messageId},
            {"senderId", sender.userId},
            {"senderDeviceId", sender.deviceId},
            {"ciphertext", text},
            {"sentAt", "2026-03-01T10:00:00.000Z"},
            {"kind", "text"}};
}

// One client frame (masked with a zero key, which leaves the payload as it is).
QByteArray maskedTextFrame(const QByteArray& payload) {
    // 0x81 marks a final frame that carries text.
    QByteArray frame("\x81", 1);
    // The length goes into a 16-bit field below, so a larger payload would lose its upper bits.
    Q_ASSERT(payload.size() < 0x10000);
    // 0x80 is the mask bit that client frames must set, and 126 says that the length is in the
    // next two bytes.
    frame.append(char(0x80 | 126));
    // The high byte goes first: 300 is 0x012C and is written as 0x01, 0x2C.
    frame.append(char(payload.size() >> 8));
    frame.append(char(payload.size() & 0xff));
    frame.append(QByteArray(4, '\0'));
    return frame + payload;
}

// Keeps the order of arrival and any repeats, so tests can check both the sequence of statuses and
// how many acks came for one message.
QStringList ackStatuses(const RealtimeTestClient& client, const QString& messageId) {
    QStringList statuses;
    for (const QJsonObject& frame : client.framesOfType("ack")) {
        if (frame.value("messageId").toString() == messageId)
            statuses.append(frame.value("status").toString());
    }
    return statuses;
}

} // namespace

// The fixture is a base class, so its server and accounts exist before any slot runs and outlive
// the members below. Qt Test runs the slots in the order they are declared, and at least one test
// depends on that.
class RealtimeTest : public QObject, private TwoUserFixture {
    Q_OBJECT

private slots:
    // Runs once, before the first test. Carol is in the group but not in the direct room, which
    // makes her the outsider in the tests of refusals.
    void initTestCase() {
        m_carol = server.signUp("carol");
        m_direct = http.openDirect(alice, bob.userId);
        m_group = http.createGroup(alice, {bob.userId, m_carol.userId});
    }

    // Runs after every test and every data row. The clients are closed by then, but the server
    // learns of it only through the event loop, hence the wait. A leftover connection would upset
    // tests that compare exact connection counts or expect Bob to be offline.
    void cleanup() {
        // Every client of a test is gone: the service keeps no socket of it.
        QTRY_COMPARE(server.server().realtime().connectionCount(), 0);
    }

    void upgradeOnlyOnWs_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("/ws") << "/ws" << true;
        QTest::newRow("REST path") << "/v1/profile" << false;
        // "/wss" starts with "/ws", so this row shows that the whole path has to match and not
        // only its beginning.
        QTest::newRow("unknown path") << "/wss" << false;
    }

    void upgradeOnlyOnWs() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        RealtimeTestClient client(server.baseUrl(), path);
        QCOMPARE(client.waitConnected(), accepted);
    }

    void joinRules_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("answer");
        QTest::newRow("member") << "alice"
                                << "direct"
                                << "joined";
        QTest::newRow("group member") << "carol"
                                      << "group"
                                      << "joined";
        // Carol is no member of anything of Alice's here; a wall can be joined without membership.
        QTest::newRow("anyone reads a wall") << "carol"
                                             << "wall_alice"
                                             << "joined";
        QTest::newRow("not a member") << "carol"
                                      << "direct"
                                      << "forbidden";
        // An unknown room gets the same answer as a room of others, so the reply does not tell
        // whether a room exists.
        QTest::newRow("unknown room") << "alice"
                                      << "group_nothing"
                                      << "forbidden";
        QTest::newRow("empty room") << "alice"
                                    << ""
                                    << "forbidden";
        QTest::newRow("bad token") << "stranger"
                                   << "direct"
                                   << "unauthorized";
        QTest::newRow("no token") << ""
                                  << "direct"
                                  << "unauthorized";
    }

    void joinRules() {
        QFETCH(QString, who);
        QFETCH(QString, room);
        QFETCH(QString, answer);
        // A name that is not in the table, such as the empty one, yields an empty token.
        const QHash<QString, QString> tokens{
            {"alice", alice.token}, {"carol", m_carol.token}, {"stranger", "0badc0de"}};
        // "direct" and "group" are replaced with the ids made in initTestCase; other texts, such
        // as "wall_alice", go out unchanged.
        const QString roomId = room == "direct" ? m_direct : room == "group" ? m_group : room;
        RealtimeTestClient client(server.baseUrl());
        QVERIFY(client.waitConnected());
        const QJsonObject reply = client.join(tokens.value(who), roomId);
        // Folds success and refusal into one string, so that a single column can hold either
        // expected answer.
        const QString got = reply.value("type").toString() == "joined"
                                ? QStringLiteral("joined")
                                : reply.value("error").toString();
        QCOMPARE(got, answer);
        // A refusal leaves the socket open: the next join on it works.
        QCOMPARE(client.join(alice.token, m_direct).value("type").toString(), "joined");
    }

    void messageReachesTheRoomWithItsAcknowledgements() {
        RealtimeTestClient aliceSocket(server.baseUrl()), bobSocket(server.baseUrl());
        QVERIFY(aliceSocket.waitConnected() && bobSocket.waitConnected());
        aliceSocket.join(alice.token, m_direct);
        bobSocket.join(bob.token, m_direct);

        const QJsonObject sent = messageFrame(alice, m_direct, "live-1", "Привет, Боб");
        aliceSocket.sendJson(sent);
        const QJsonObject atBob = bobSocket.waitForType("message", "live-1");
        const QJsonObject echo = aliceSocket.waitForType("message", "live-1");
        // These fields must reach Bob just as Alice sent them; the type and the id were already
        // matched by the wait above.
        for (const char* member :
             {"roomId", "senderId", "senderDeviceId", "ciphertext", "sentAt", "kind"})
            QCOMPARE(atBob.value(member), sent.value(member));
        // The sender gets the same frame back, including senderDisplayName, which the server adds
        // and the client never sent.
        QCOMPARE(echo, atBob);
        QCOMPARE(atBob.value("senderDisplayName").toString(), "alice");
        // "received" comes before this test sends any ack for Bob: it reports the delivery to his
        // device, not that he has read the message.
        QTRY_COMPARE(ackStatuses(aliceSocket, "live-1"), QStringList({"sent", "received"}));
        QVERIFY(aliceSocket.framesOfType("queued").isEmpty());
        // Bob's device has it: nothing left in its offline queue.
        QCOMPARE(http.get("/v1/messages/offline", bob.token).json().value("messages"),
                 QJsonValue(QJsonArray()));

        // Bob's client says that the message was shown. The ack is passed on to Alice and, as
        // checked below, is not echoed to Bob.
        bobSocket.sendJson({{"type", "ack"},
                            {"roomId", m_direct},
                            {"messageId", "live-1"},
                            {"deviceId", bob.deviceId},
                            {"status", "displayed"}});
        QTRY_COMPARE(ackStatuses(aliceSocket, "live-1"),
                     QStringList({"sent", "received", "displayed"}));
        QVERIFY(ackStatuses(bobSocket, "live-1").isEmpty());
        QCOMPARE(http.history(alice, m_direct).last().toObject().value("delivery_status"),
                 QJsonValue("displayed"));

        // The same id again: stored once, answered with its status, not delivered again.
        aliceSocket.sendJson(sent);
        // Three acks came for the first send; the repeat adds a fourth that carries the current
        // status, "displayed", and not a new "sent".
        QTRY_COMPARE(ackStatuses(aliceSocket, "live-1").size(), 4);
        QCOMPARE(ackStatuses(aliceSocket, "live-1").last(), "displayed");
        QCOMPARE(bobSocket.framesOfType("message").size(), 1);
    }

    void messageWithNobodyElseJoinedIsQueued() {
        RealtimeTestClient aliceSocket(server.baseUrl()), carolSocket(server.baseUrl());
        QVERIFY(aliceSocket.waitConnected() && carolSocket.waitConnected());
        aliceSocket.join(alice.token, m_direct);
        carolSocket.join(m_carol.token, "wall_alice"); // joined elsewhere: does not count
        aliceSocket.sendJson(messageFrame(alice, m_direct, "alone-1", "Ты тут?"));
        // "queued" tells the sender that no other client was joined to the room to take the
        // message.
        QCOMPARE(aliceSocket.waitForType("queued", "alone-1").value("roomId").toString(), m_direct);
        QCOMPARE(ackStatuses(aliceSocket, "alone-1"), QStringList({"sent"}));
        const QJsonArray offline =
            http.get("/v1/messages/offline", bob.token).json().value("messages").toArray();
        QCOMPARE(offline.last().toObject().value("message_id").toString(), "alone-1");
        // Bob has no socket in this test, so his receipt goes over REST. His account is shared
        // with the later tests.
        http.postJson("/v1/messages/alone-1/ack", {{"status", "received"}}, bob.token);
    }

    void sendingNeedsAJoinAndARightfulRoom() {
        RealtimeTestClient carolSocket(server.baseUrl());
        QVERIFY(carolSocket.waitConnected());
        // Carol has not joined and is not in this room either. The answer is "unauthorized", so
        // the missing join is noticed before the room is looked at.
        carolSocket.sendJson(messageFrame(m_carol, m_direct, "early-1", "до входа"));
        QCOMPARE(carolSocket.waitForType("error").value("error").toString(), "unauthorized");
        carolSocket.join(m_carol.token, m_group);
        // The count is taken before sending, so the wait below looks only at newer frames. Without
        // it the earlier "unauthorized" error would match at once.
        const qsizetype from = carolSocket.frameCount();
        carolSocket.sendJson(messageFrame(m_carol, m_direct, "intruder-1", "чужая комната"));
        QCOMPARE(carolSocket.waitForType("error", {}, from).value("error").toString(), "forbidden");
        const qsizetype later = carolSocket.frameCount();
        // Carol may write to this group, but the frame names Alice as the sender, and the identity
        // has to be that of the joined user.
        carolSocket.sendJson(messageFrame(alice, m_group, "forged-1", "от имени Алисы"));
        QCOMPARE(carolSocket.waitForType("error", {}, later).value("error").toString(),
                 "forbidden");
        // Holds only while no earlier test has stored a message in the shared group. The tests
        // below do store some there, so this one must stay ahead of them.
        QVERIFY(http.history(alice, m_group).isEmpty());
    }

    void restChangesAreBroadcast() {
        RealtimeTestClient aliceSocket(server.baseUrl()), bobSocket(server.baseUrl());
        QVERIFY(aliceSocket.waitConnected() && bobSocket.waitConnected());
        aliceSocket.join(alice.token, m_group);
        bobSocket.join(bob.token, m_group);

        QCOMPARE(http.sendMessage(bob, m_group, "rest-1", "по REST").status, 201);
        QCOMPARE(aliceSocket.waitForType("message", "rest-1").value("ciphertext").toString(),
                 "по REST");
        QVERIFY(!bobSocket.waitForType("message", "rest-1").isEmpty());
        // A message sent over REST was already answered by its 201, so Bob's socket gets no
        // "sent", only the "received" caused by Alice's client.
        QTRY_COMPARE(ackStatuses(bobSocket, "rest-1"), QStringList({"received"}));

        http.putJson("/v1/messages/rest-1", {{"ciphertext", "исправлено"}}, bob.token);
        const QJsonObject edited = aliceSocket.waitForType("message_edited", "rest-1");
        QCOMPARE(edited.value("roomId").toString(), m_group);
        QCOMPARE(edited.value("ciphertext").toString(), "исправлено");
        QVERIFY(!edited.value("editedAt").toString().isEmpty());

        // Two users react with the same emoji. Each reaction is broadcast, which makes two frames,
        // but the last one holds a single entry with a count of 2.
        http.postJson("/v1/messages/rest-1/reactions", {{"emoji", "🔥"}}, alice.token);
        http.postJson("/v1/messages/rest-1/reactions", {{"emoji", "🔥"}}, m_carol.token);
        QTRY_COMPARE(bobSocket.framesOfType("message_reactions").size(), 2);
        const QJsonArray reactions =
            bobSocket.framesOfType("message_reactions").last().value("reactions").toArray();
        QCOMPARE(reactions.size(), 1);
        QCOMPARE(reactions[0].toObject().value("count").toInt(), 2);
        // One frame goes to all readers of the room, while reactedByMe would differ from reader to
        // reader.
        QVERIFY(!reactions[0].toObject().contains("reactedByMe"));

        http.deleteResource("/v1/messages/rest-1", bob.token);
        QCOMPARE(aliceSocket.waitForType("message_deleted", "rest-1").value("roomId").toString(),
                 m_group);

        // Reading the room over REST shows the sender "displayed" live.
        http.sendMessage(bob, m_group, "rest-2", "прочитай");
        http.postJson("/v1/rooms/" + ServerTestClient::segment(m_group) + "/read", {}, alice.token);
        // Uses contains because other statuses, such as "received", may stand before "displayed"
        // in the list.
        QTRY_VERIFY(ackStatuses(bobSocket, "rest-2").contains("displayed"));
    }

    void aNewJoinReplacesTheOld() {
        RealtimeTestClient aliceSocket(server.baseUrl());
        QVERIFY(aliceSocket.waitConnected());
        aliceSocket.join(alice.token, m_direct);
        aliceSocket.join(alice.token, m_group);
        // The order matters: the message to the room Alice has left goes first. Once "moved-2" has
        // arrived, "moved-1" would be there too if it had been delivered, so a count of one proves
        // that it was not.
        http.sendMessage(bob, m_direct, "moved-1", "в личке");
        http.sendMessage(bob, m_group, "moved-2", "в группе");
        QVERIFY(!aliceSocket.waitForType("message", "moved-2").isEmpty());
        QVERIFY(aliceSocket.framesOfType("message").size() == 1);
    }

    void presenceFollowsJoinsAndLeaves() {
        RealtimeTestClient aliceSocket(server.baseUrl());
        QVERIFY(aliceSocket.waitConnected());
        // In a direct room the reply to a join also names the other member and says whether that
        // member is online.
        const QJsonObject aliceJoined = aliceSocket.join(alice.token, m_direct);
        QCOMPARE(aliceJoined.value("presenceUserId").toString(), "bob");
        QCOMPARE(aliceJoined.value("presenceOnline"), QJsonValue(false));
        {
            RealtimeTestClient bobSocket(server.baseUrl());
            QVERIFY(bobSocket.waitConnected());
            QCOMPARE(bobSocket.join(bob.token, m_direct).value("presenceOnline"), QJsonValue(true));
            const QJsonObject online = aliceSocket.waitForType("presence");
            QCOMPARE(online.value("userId").toString(), "bob");
            QCOMPARE(online.value("isOnline"), QJsonValue(true));

            // Moving to another room keeps Bob online, then closing the app takes him offline.
            bobSocket.join(bob.token, m_group);
            // The move sends Alice a second presence frame, and it still says online. An "offline"
            // in between would make the count pass 2 or leave false in the last frame.
            QTRY_COMPARE(aliceSocket.framesOfType("presence").size(), 2);
            QCOMPARE(aliceSocket.framesOfType("presence").last().value("isOnline"),
                     QJsonValue(true));
            QVERIFY(bobSocket.framesOfType("presence").isEmpty());
        }
        // Bob's last room was the group while Alice is joined to the direct room, and she is still
        // told. Presence follows the person, not the room last joined.
        QTRY_COMPARE(aliceSocket.framesOfType("presence").size(), 3);
        QCOMPARE(aliceSocket.framesOfType("presence").last().value("isOnline"), QJsonValue(false));
        QCOMPARE(aliceSocket.framesOfType("presence").last().value("userId").toString(), "bob");
        // Joined in a group: no presence member.
        QVERIFY(!aliceSocket.join(alice.token, m_group).contains("presenceUserId"));
    }

    void removalDetachesTheRemovedMembersSockets() {
        // Uses a group of its own, because other tests need Carol to remain a member of the shared
        // one.
        const QString group = http.createGroup(alice, {bob.userId, m_carol.userId}, "Уходящие");
        RealtimeTestClient bobSocket(server.baseUrl()), carolSocket(server.baseUrl());
        QVERIFY(bobSocket.waitConnected() && carolSocket.waitConnected());
        bobSocket.join(bob.token, group);
        carolSocket.join(m_carol.token, group);
        QCOMPARE(
            http.deleteResource("/v1/rooms/group/" + group + "/members/carol", alice.token).status,
            200);
        // Carol's client asked for nothing: the server sends this error by itself when she is
        // removed, with the id of the room she lost.
        const QJsonObject refusal = carolSocket.waitForType("error");
        QCOMPARE(refusal.value("error").toString(), QStringLiteral("forbidden"));
        QCOMPARE(refusal.value("roomId").toString(), group);

        http.sendMessage(bob, group, "after-removal-1", "уже без Кэрол");
        QVERIFY(!bobSocket.waitForType("message", "after-removal-1").isEmpty());
        // A socket's frames keep their order: once a later bad frame is answered, the message
        // would have arrived before it.
        const qsizetype from = carolSocket.frameCount();
        carolSocket.sendJson({{"type", "nonsense"}});
        QCOMPARE(carolSocket.waitForType("error", {}, from).value("error").toString(),
                 QStringLiteral("bad_frame"));
        QVERIFY(carolSocket.framesOfType("message").isEmpty());
    }

    void unreadableFramesAreAnsweredAndTheSocketStays_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("error");
        QTest::newRow("not json") << QByteArray("hello") << false << "bad_frame";
        // Valid JSON, but a frame has to be an object.
        QTest::newRow("array") << QByteArray("[1,2]") << false << "bad_frame";
        QTest::newRow("type not text") << QByteArray(R"({"type":5})") << false << "bad_frame";
        QTest::newRow("unknown type") << QByteArray(R"({"type":"dance"})") << false << "bad_frame";
        // The wrong type of roomId is reported as a bad frame, so the form is checked before the
        // token "x" is.
        QTest::newRow("room not text")
            << QByteArray(R"({"type":"join","roomId":7,"authToken":"x"})") << false << "bad_frame";
        QTest::newRow("binary") << QByteArray("\x01\x02") << true << "bad_frame";
        // This frame is well formed, so the answer is about the missing join and not about its
        // format.
        QTest::newRow("ack before join")
            << QByteArray(R"({"type":"ack","messageId":"m","status":"displayed"})") << false
            << "unauthorized";
    }

    void unreadableFramesAreAnsweredAndTheSocketStays() {
        QFETCH(QByteArray, frame);
        QFETCH(bool, binary);
        QFETCH(QString, error);
        RealtimeTestClient client(server.baseUrl());
        QVERIFY(client.waitConnected());
        if (binary)
            client.socket().sendBinaryMessage(frame);
        else
            client.socket().sendTextMessage(QString::fromUtf8(frame));
        QCOMPARE(client.waitForType("error").value("error").toString(), error);
        // A rejected frame must not cost the client its connection: a proper join on the same
        // socket still succeeds.
        QCOMPARE(client.join(alice.token, m_direct).value("type").toString(), "joined");
    }

    void oversizedFrameClosesWith1009() {
        RealtimeTestClient client(server.baseUrl());
        QVERIFY(client.waitConnected());
        // One character more than 1 MiB; each "x" is a single byte in UTF-8, so the payload is
        // 1,048,577 bytes.
        client.socket().sendTextMessage(QString(1024 * 1024 + 1, 'x'));
        // Waits up to 10 seconds, as the big frame has to be sent and the closing handshake
        // finished.
        QTRY_COMPARE_WITH_TIMEOUT(client.socket().state(), QAbstractSocket::UnconnectedState,
                                  10000);
        QCOMPARE(client.socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    }

    void clientThatStopsReadingIsDropped() {
        RealtimeTestClient healthy(server.baseUrl());
        QVERIFY(healthy.waitConnected());
        healthy.join(m_carol.token, m_group);
        // A raw client that joins and then never reads: its socket buffer fills up.
        QTcpSocket stalled;
        // With a full 1024-byte buffer Qt stops reading from the system socket, so unread data
        // backs up all the way to the server. An unlimited buffer would keep draining the
        // connection even though the test never reads.
        stalled.setReadBufferSize(1024);
        stalled.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(stalled.waitForConnected(5000));
        // The upgrade is written by hand because a QWebSocket would read incoming frames on its
        // own and could not stall.
        stalled.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n");
        QTRY_VERIFY(stalled.bytesAvailable() > 0);
        // Also empties the buffer, so that the next bytes to show up are the answer to the join.
        QVERIFY(stalled.readAll().startsWith("HTTP/1.1 101"));
        stalled.write(maskedTextFrame(
            QJsonDocument(
                QJsonObject{{"type", "join"}, {"roomId", m_group}, {"authToken", bob.token}})
                .toJson(QJsonDocument::Compact)));
        // The healthy client and the stalled one. The loop below takes any change of this number
        // as the sign that a client was dropped.
        QTRY_COMPARE(server.server().realtime().connectionCount(), 2);
        QTRY_VERIFY(stalled.bytesAvailable() > 0); // "joined": it counts as live from here on
        stalled.readAll();

        constexpr int kMessages = 1200;
        // The letter takes two bytes in UTF-8, so each message has 32 KiB of text, and 1200 of
        // them make 37.5 MiB at most.
        const QString text(16 * 1024, QChar(u'ж'));
        int sent = 0;
        // Stops as soon as a connection goes away. sent is raised after each pass, so the last
        // message has the number sent - 1: if the drop comes with "flood-299", sent ends at 300.
        for (; sent < kMessages && server.server().realtime().connectionCount() == 2; ++sent) {
            server.server().messages().send({alice.userId, alice.deviceId},
                                            {{"roomId", m_group},
                                             {"messageId", "flood-" + QString::number(sent)},
                                             {"ciphertext", text},
                                             {"kind", "text"}});
            // Gives the sockets a turn between messages. Without it the healthy client could not
            // read either and would fall behind like the stalled one.
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(server.server().realtime().connectionCount(), 1);
        // Once it reads again it finds the connection closed.
        stalled.setReadBufferSize(0);
        stalled.readAll();
        QTRY_COMPARE(stalled.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(healthy.socket().state(), QAbstractSocket::ConnectedState);
        // The reader that keeps up got every message, in order.
        QVERIFY(sent < kMessages);
        QTRY_COMPARE(healthy.framesOfType("message").size(), sent);
        QCOMPARE(healthy.framesOfType("message").last().value("messageId").toString(),
                 "flood-" + QString::number(sent - 1));
        // The message whose frame found the socket too slow was never delivered to it: it
        // waits in that device's offline queue, while the ones handed to the socket do not.
        QStringList queuedFlood;
        // The limit is far above 1200, so no flood message can be cut off the list. Messages that
        // other tests left for Bob are skipped by their ids.
        for (const MessageRecord& queued :
             server.server().delivery().offlineQueue({bob.userId, bob.deviceId}, 100000)) {
            if (queued.messageId.startsWith("flood-"))
                queuedFlood.append(queued.messageId);
        }
        QCOMPARE(queuedFlood, QStringList{"flood-" + QString::number(sent - 1)});
    }

    void assistantAnswersInItsRoom() {
        const TestUser bot = server.signUp("zelk_ai");
        // A short delay keeps the test quick and also sets the scale for the 100 ms wait at its
        // end.
        server.server().demoBot().setReplyDelay(std::chrono::milliseconds(20));
        const QString botRoom = http.openDirect(alice, bot.userId);
        RealtimeTestClient aliceSocket(server.baseUrl());
        QVERIFY(aliceSocket.waitConnected());
        aliceSocket.join(alice.token, botRoom);
        aliceSocket.sendJson(messageFrame(alice, botRoom, "ask-1", "Привет, как дела?"));
        // The id of the answer is not known beforehand, so the frame is found by its type and
        // sender.
        const QJsonObject answer = aliceSocket.waitFor([](const QJsonObject& frame) {
            return frame.value("type") == "message" && frame.value("senderId") == "zelk_ai";
        });
        // Compares with replyTo itself, so this checks only the delivery; the wording is covered
        // by assistantReply.
        QCOMPARE(answer.value("ciphertext").toString(),
                 zelk::server::DemoBot::replyTo("Привет, как дела?"));
        QCOMPARE(answer.value("roomId").toString(), botRoom);
        QTRY_VERIFY(ackStatuses(aliceSocket, "ask-1").contains("displayed"));
        // The answer waits in Alice's offline queue only until her socket got it.
        const auto answerQueued = [&] {
            const QJsonArray queue = http.get("/v1/messages/offline?limit=500", alice.token)
                                         .json()
                                         .value("messages")
                                         .toArray();
            // REST records spell the field sender_id, while socket frames use senderId.
            return std::any_of(queue.begin(), queue.end(), [](const QJsonValue& item) {
                return item.toObject().value("sender_id") == "zelk_ai";
            });
        };
        // Each try asks the server again, because the queue is cleared only after the answer has
        // been handed to the socket.
        QTRY_VERIFY(!answerQueued());
        // Messages elsewhere get no answer.
        http.sendMessage(alice, m_direct, "not-for-bot", "Боб, привет");
        // Five times the reply delay set above, so an unwanted answer would have been stored by
        // now and would be the last message in the history.
        QTest::qWait(100);
        QCOMPARE(http.history(alice, m_direct).last().toObject().value("sender_id"),
                 QJsonValue("alice"));
    }

    void assistantReply_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reply");
        // The rows cover the Russian plural forms: 1 "слово", 2 "слова", 11 "слов".
        QTest::newRow("one word") << "Привет"
                                  << "Вы написали «Привет» — 1 слово. Спасибо, я всё прочитал!";
        // Outer spaces are dropped and inner runs become one space before the text is quoted and
        // counted.
        QTest::newRow("few words, spaces folded")
            << "  как   дела  "
            << "Вы написали «как дела» — 2 слова. Спасибо, я всё прочитал!";
        // Eleven ends in 1 but does not take the singular, so a rule that looks only at the last
        // digit would fail here.
        QTest::newRow("eleven words")
            << "a b c d e f g h i j k"
            << "Вы написали «a b c d e f g h i j k» — 11 слов. Спасибо, я "
               "всё прочитал!";
        // The quote stops after six words, 35 characters, and gets an ellipsis, while the count
        // still covers all ten words.
        QTest::newRow("long text is cut")
            << QString("слово ").repeated(10)
            << "Вы написали «слово слово слово слово слово слово…» — 10 слов. Спасибо, я "
               "всё прочитал!";
        // Spaces alone count as no text: there is nothing to quote, so a separate reply is used.
        QTest::newRow("blank") << "   "
                               << "Сообщение пустое. Напишите мне что-нибудь!";
    }

    void assistantReply() {
        QFETCH(QString, text);
        QFETCH(QString, reply);
        QCOMPARE(zelk::server::DemoBot::replyTo(text), reply);
    }

private:
    // The third account, next to the fixture's Alice and Bob; set in initTestCase.
    TestUser m_carol;
    // Ids of the shared rooms: Alice with Bob, and Alice with Bob and Carol. They are set once,
    // and tests must leave the membership of both as it is.
    QString m_direct, m_group;
};

// Creates a QCoreApplication, whose event loop the sockets and the QTRY macros need, without
// requiring a display.
QTEST_GUILESS_MAIN(RealtimeTest)
#include "tst_realtime.moc"
