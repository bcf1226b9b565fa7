/*
 * Runs ChatRealtimeClient against FakeRealtimeService over a real loopback socket and checks the
 * join, the events emitted, the frames sent and the ways a connection ends. A test that needs an
 * answer to the join sets it before connecting, because the service looks up its handler when the
 * join arrives. Failures are compared as text, with "" for success. Client and service share one
 * event loop, so effects on the other side are polled with the QTRY macros instead of being read
 * at once.
 */
#include "FakeRealtimeService.h"
#include "support/AwaitTask.h"

#include "api/ApiClient.h"
#include "realtime/ChatRealtimeClient.h"
#include "realtime/RealtimeFailure.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The token and the device id reappear word for word in the expected frames below, so a change
// here has to be made there too.
Session signedIn() {
    return Session{.authToken = u"token-1"_s,
                   .userId = u"alice"_s,
                   .deviceId = u"d1"_s,
                   .deviceName = u"desk"_s,
                   .hasRestored = true};
}

ChatMessage textMessage(const QString& roomId, const QString& messageId) {
    ChatMessage message;
    message.roomId = roomId;
    message.messageId = messageId;
    message.senderId = u"alice"_s;
    message.senderDeviceId = u"d1"_s;
    message.ciphertext = u"hello"_s;
    message.sentAt = u"2026-01-01T10:00:00.000Z"_s;
    return message;
}

// The failure text of connecting; "" when the join was confirmed.
QString connectFailure(ChatRealtimeClient& client, const QString& roomId) {
    return test::await(client.connect(roomId, signedIn())).failureText();
}

// The failure text of sending a message; "" when the frame was handed to the socket.
QString sendFailure(ChatRealtimeClient& client) {
    return test::await(client.sendMessage(textMessage(u"r1"_s, u"m1"_s))).failureText();
}

// Connects without waiting; `failure` becomes the failure text, or "" on success.
QCoro::Task<> connectInBackground(ChatRealtimeClient* client, QString roomId, QString* failure) {
    // The coroutine outlives the call that starts it, so the room id is taken by value, and the
    // caller must keep the client and the failure string alive until the task ends.
    try {
        co_await client->connect(roomId, signedIn());
        failure->clear();
    } catch (const RealtimeFailure& caught) {
        *failure = caught.toString();
    }
}

// Every event of the client in one ordered log, to check the order across streams.
QStringList* recordEvents(ChatRealtimeClient& client) {
    // The client's destroyed signal frees the log, so callers must neither delete it nor read it
    // once the client is gone.
    auto* log = new QStringList;
    QObject::connect(&client, &QObject::destroyed, [log] { delete log; });
    QObject::connect(&client, &ChatRealtimeClient::messages, &client,
                     [log](const ChatMessage& m) { log->append(u"message "_s + m.messageId); });
    QObject::connect(&client, &ChatRealtimeClient::acks, &client, [log](const DeliveryAck& a) {
        log->append(u"ack %1 %2"_s.arg(a.messageId, a.status));
    });
    QObject::connect(&client, &ChatRealtimeClient::presence, &client,
                     [log](const PresenceState& p) {
                         // The flag is formatted as a number: online reads "presence bob 1" and
                         // offline "presence bob 0".
                         log->append(u"presence %1 %2"_s.arg(p.userId).arg(p.isOnline));
                     });
    QObject::connect(&client, &ChatRealtimeClient::queued, &client,
                     [log](const QueuedMessage& q) { log->append(u"queued "_s + q.messageId); });
    QObject::connect(&client, &ChatRealtimeClient::deletedMessages, &client,
                     [log](const QString& id) { log->append(u"deleted "_s + id); });
    QObject::connect(
        &client, &ChatRealtimeClient::editedMessages, &client,
        [log](const MessageEditUpdate& e) { log->append(u"edited "_s + e.messageId); });
    QObject::connect(
        &client, &ChatRealtimeClient::reactions, &client,
        [log](const MessageReactionsUpdate& r) { log->append(u"reactions "_s + r.messageId); });
    QObject::connect(&client, &ChatRealtimeClient::errors, &client,
                     [log](const QString& text) { log->append(u"error "_s + text); });
    return log;
}

void send(QWebSocket* socket, const QStringList& frames) {
    for (const QString& frame : frames)
        socket->sendTextMessage(frame);
}

} // namespace

class ChatRealtimeClientTest : public QObject {
    Q_OBJECT
private slots:
    void joinsAndEmitsFramesInOrderSurvivingOddOnes() {
        FakeRealtimeService service;
        // Everything arrives in one burst right behind "joined", before connect resumes.
        service.onJoin([](QWebSocket* socket, const QJsonObject&) {
            send(
                socket,
                {
                    uR"({"type":"joined"})"_s,
                    uR"({"type":7,"messageId":"x"})"_s,
                    uR"([{"type":"message"}])"_s,
                    u"12"_s,
                    uR"({"type":"error","error":null})"_s,
                    uR"({"type":"joined","presenceUserId":"bob","presenceOnline":true})"_s,
                    uR"({"type":"ack","messageId":"m1"})"_s,
                    uR"({"type":"message_deleted","messageId":""})"_s,
                    uR"({"type":"queued","roomId":"r1","messageId":"m1"})"_s,
                    uR"({"type":"message","roomId":"r1","messageId":"m2","senderId":"bob"})"_s,
                    uR"({"type":"presence","userId":"bob","isOnline":false})"_s,
                    uR"({"type":"message_edited","roomId":"r1","messageId":"m2","ciphertext":"x"})"_s,
                    uR"({"type":"message_reactions","roomId":"r1","messageId":"m2","reactions":[]})"_s,
                    uR"({"type":"message_deleted","messageId":"m2"})"_s,
                });
        });
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        // Attached before connecting, since events from the burst could otherwise be emitted
        // before anyone listens.
        const QStringList* log = recordEvents(client);

        QCOMPARE(connectFailure(client, u"r1"_s), QString());
        QCOMPARE(client.roomId(), u"r1"_s);
        // Comparing the raw text also fixes the order of the keys in the join frame.
        QCOMPARE(service.receivedFrames(),
                 QStringList{uR"({"type":"join","roomId":"r1","authToken":"token-1"})"_s});
        // Of the 14 frames, four leave no entry: the first "joined", the array, the bare 12 and
        // the deletion with an empty id. The other ten leave one each. The second "joined" counts
        // for its presence fields, the null error becomes "socket_error", and the ack without a
        // status reads "sent".
        QTRY_COMPARE(log->size(), 10);
        // The Russian text says that the field "type" must be a string; it answers the frame whose
        // type is 7.
        QCOMPARE(log->at(0), u"error Поле \"type\" должно быть строкой"_s);
        const QStringList rest = log->mid(1);
        QCOMPARE(rest, (QStringList{u"error socket_error"_s, u"presence bob 1"_s, u"ack m1 sent"_s,
                                    u"queued m1"_s, u"message m2"_s, u"presence bob 0"_s,
                                    u"edited m2"_s, u"reactions m2"_s, u"deleted m2"_s}));
        // The odd frames must not have cost the client its connection.
        QCOMPARE(service.openConnections(), 1);
    }

    void joinFailures_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("service error")
            << uR"({"type":"error","error":"forbidden"})"_s << u"forbidden"_s;
        QTest::newRow("error without code") << uR"({"type":"error"})"_s << u"socket_error"_s;
        QTest::newRow("unreadable frame")
            << uR"({"type":true})"_s << u"Поле \"type\" должно быть строкой"_s;
        // An empty answer is not sent as a frame; it makes the handler close the socket instead.
        QTest::newRow("connection closed") << QString() << u"socket_closed"_s;
    }
    void joinFailures() {
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        FakeRealtimeService service;
        service.onJoin([answer](QWebSocket* socket, const QJsonObject&) {
            if (answer.isEmpty())
                socket->close();
            else
                socket->sendTextMessage(answer);
        });
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        QSignalSpy errors(&client, &ChatRealtimeClient::errors);

        const auto outcome = test::await(client.connect(u"r1"_s, signedIn()));
        QCOMPARE(outcome.failureText(), failure);
        // The service answered: not a failure of the connection itself.
        const auto thrown = outcome.failure<RealtimeFailure>();
        QVERIFY(thrown && !thrown->isTransport());
        QCOMPARE(client.roomId(), QString());
        // A join refused by a frame is also reported once through the errors signal, while a plain
        // close shows only in the failure of connect.
        QCOMPARE(errors.size(), answer.isEmpty() ? 0 : 1);
        // The client has to let go of its socket after a failed join. The service learns of it a
        // little later, hence the polling.
        QTRY_COMPARE(service.openConnections(), 0);
    }

    void joinTimesOutAgainstASilentService() {
        FakeRealtimeService service;
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        // No join handler is set, so the service takes the join and stays silent until this short
        // limit runs out.
        client.setJoinTimeout(50ms);

        QVERIFY(connectFailure(client, u"r1"_s).contains(u"join_timeout"_s));
        QCOMPARE(client.roomId(), QString());
        QTRY_COMPARE(service.openConnections(), 0);
    }

    void unreachableServiceFailsWithTheTransportText() {
        quint16 closedPort = 0;
        {
            // The service takes a free port and gives it up at the end of this block, which leaves
            // a port number with no listener behind it.
            FakeRealtimeService gone;
            closedPort = static_cast<quint16>(gone.baseUrl().port());
        }
        ApiClient api(QUrl(u"http://127.0.0.1:%1"_s.arg(closedPort)));
        ChatRealtimeClient client(&api);
        QSignalSpy errors(&client, &ChatRealtimeClient::errors);
        const auto outcome = test::await(client.connect(u"r1"_s, signedIn()));
        QCOMPARE(outcome.failureText(), u"Connection refused"_s);
        const auto thrown = outcome.failure<RealtimeFailure>();
        QVERIFY(thrown && thrown->isTransport());
        // Unlike a close by the service, a transport failure also goes out through the errors
        // signal, with the same text.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), u"Connection refused"_s);
    }

    void sendingWithoutAConnection() {
        ApiClient api(QUrl(u"http://127.0.0.1:1"_s));
        ChatRealtimeClient client(&api);
        // An ack without a connection has to end without throwing, because nothing here catches a
        // failure. A message sent in the same state must fail.
        QCoro::waitFor(client.sendAck(u"m1"_s));
        QCOMPARE(sendFailure(client), u"socket_not_connected"_s);
        // Disconnecting a client that has not connected must end normally as well.
        QCoro::waitFor(client.disconnect());
    }

    void sendsMessagesAndAcksWhileJoined() {
        FakeRealtimeService service;
        service.onJoin([](QWebSocket* socket, const QJsonObject&) {
            socket->sendTextMessage(uR"({"type":"joined"})"_s);
        });
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        QCOMPARE(connectFailure(client, u"r1"_s), QString());

        ChatMessage message = textMessage(u"r1"_s, u"m1"_s);
        // The optional topic is set so that the expected frame shows its place, between the room
        // and the message id.
        message.topicId = u"t1"_s;
        QCoro::waitFor(client.sendMessage(message));
        QCoro::waitFor(client.sendAck(u"m0"_s));
        // The frames are the join, the message and the ack in that order, so indexes 1 and 2 are
        // the two sent here.
        QTRY_COMPARE(service.receivedFrames().size(), 3);
        QCOMPARE(
            service.receivedFrames().at(1),
            uR"({"type":"message","roomId":"r1","topicId":"t1","messageId":"m1","senderId":"alice","senderDeviceId":"d1","ciphertext":"hello","sentAt":"2026-01-01T10:00:00.000Z","kind":"text"})"_s);
        // sendAck was given only the message id: the room and the device come from the join, and
        // the status goes out as "displayed".
        QCOMPARE(
            service.receivedFrames().at(2),
            uR"({"type":"ack","roomId":"r1","messageId":"m0","deviceId":"d1","status":"displayed"})"_s);
    }

    void endOfConnectionAfterJoinStopsSending() {
        FakeRealtimeService service;
        service.onJoin([](QWebSocket* socket, const QJsonObject&) {
            socket->sendTextMessage(uR"({"type":"joined"})"_s);
        });
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        QSignalSpy errors(&client, &ChatRealtimeClient::errors);
        QCOMPARE(connectFailure(client, u"r1"_s), QString());

        service.connections().first()->close();
        // The macro calls sendFailure again on each try, until the client has noticed that the
        // service closed the socket.
        QTRY_COMPARE(sendFailure(client), u"socket_not_connected"_s);
        // The room id outlasts a connection closed by the service, so it does not tell whether the
        // client can still send.
        QCOMPARE(client.roomId(), u"r1"_s);
        QCoro::waitFor(client.sendAck(u"m1"_s));
        // Only the join is on record; neither the attempted messages nor the ack reached the
        // service.
        QCOMPARE(service.receivedFrames().size(), 1);
        QCOMPARE(errors.size(), 0);
    }

    void staleJoinTimeoutLeavesTheNewConnectionAlone() {
        FakeRealtimeService service;
        // Only the second room is confirmed; the first join waits for ever.
        service.onJoin([](QWebSocket* socket, const QJsonObject& join) {
            if (join.value(u"roomId"_s) == u"r2"_s)
                socket->sendTextMessage(uR"({"type":"joined"})"_s);
        });
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        client.setJoinTimeout(300ms);

        QString firstFailure = u"pending"_s;
        // The task starts running at once and goes on whenever a later step runs the event loop.
        auto first = connectInBackground(&client, u"r1"_s, &firstFailure);
        // Makes sure the first join is really waiting for its answer before the client is
        // disconnected.
        QTRY_COMPARE(service.receivedFrames().size(), 1);
        QCoro::waitFor(client.disconnect());
        QCOMPARE(connectFailure(client, u"r2"_s), QString());

        // The abandoned connect must still report its own timeout; 2000 ms is well past the 300 ms
        // limit.
        QTRY_COMPARE_WITH_TIMEOUT(firstFailure, u"join_timeout"_s, 2000);
        QCOMPARE(client.roomId(), u"r2"_s);
        // The room id alone would not reveal a closed socket, so an ack that arrives proves that
        // the second connection outlived the first one's timeout.
        QCoro::waitFor(client.sendAck(u"m9"_s));
        QTRY_VERIFY(service.receivedFrames().last().contains(u"m9"_s));
    }

    void disposeDetachesEveryListener() {
        FakeRealtimeService service;
        service.onJoin([](QWebSocket* socket, const QJsonObject&) {
            socket->sendTextMessage(uR"({"type":"joined"})"_s);
        });
        ApiClient api(service.baseUrl());
        ChatRealtimeClient client(&api);
        QCOMPARE(connectFailure(client, u"r1"_s), QString());
        QSignalSpy errors(&client, &ChatRealtimeClient::errors);

        QCoro::waitFor(client.dispose());
        QCOMPARE(client.roomId(), QString());
        // The spy was attached before dispose, so this signal, emitted by hand, would be counted
        // if dispose had left its connection in place.
        emit client.errors(u"after dispose"_s);
        QCOMPARE(errors.size(), 0);
        // Disposal is final: a later connect fails with its own text instead of joining again.
        QCOMPARE(connectFailure(client, u"r1"_s), u"client_disposed"_s);
        QTRY_COMPARE(service.openConnections(), 0);
    }
};

QTEST_GUILESS_MAIN(ChatRealtimeClientTest)
#include "tst_chatrealtimeclient.moc"
