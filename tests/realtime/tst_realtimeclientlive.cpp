// ChatRealtimeClient against the real service's "/ws" side, in-process: joins and their
// refusals, live delivery to both members, acknowledgements, queueing and presence.
#include "TestHttpClient.h"
#include "TestServer.h"
#include "TestSession.h"
#include "support/AwaitTask.h"

#include "api/ApiClient.h"
#include "realtime/ChatRealtimeClient.h"
#include "realtime/RealtimeHub.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Text and sending time are fixed, so only the message id separates two messages of one sender.
// Fields not set here keep the ChatMessage defaults.
ChatMessage textFrom(const TestUser& sender, const QString& roomId, const QString& messageId) {
    ChatMessage message;
    message.roomId = roomId;
    message.messageId = messageId;
    message.senderId = sender.userId;
    message.senderDeviceId = sender.deviceId;
    message.ciphertext = u"Привет по сокету"_s;
    message.sentAt = u"2026-03-01T10:00:00.000Z"_s;
    return message;
}

// The statuses acknowledged for one message, in arrival order.
QStringList ackStatuses(const QList<DeliveryAck>& acks, const QString& messageId) {
    // Repeats are kept, so comparing with an exact list also catches a status that was
    // acknowledged twice.
    QStringList statuses;
    for (const DeliveryAck& ack : acks) {
        if (ack.messageId == messageId)
            statuses.append(ack.status);
    }
    return statuses;
}

// One user's client with every event it received so far.
struct LiveClient {
    // The handlers are connected on construction, before any join, so events that arrive while the
    // join is still running are recorded too. They write through the captured pointer, which ties
    // them to this very object.
    explicit LiveClient(const QUrl& baseUrl)
        : api(baseUrl) {
        QObject::connect(&client, &ChatRealtimeClient::messages, &client,
                         [this](const ChatMessage& message) { messages.append(message); });
        QObject::connect(&client, &ChatRealtimeClient::acks, &client,
                         [this](const DeliveryAck& ack) { acks.append(ack); });
        QObject::connect(&client, &ChatRealtimeClient::presence, &client,
                         [this](const PresenceState& state) { presence.append(state); });
        QObject::connect(&client, &ChatRealtimeClient::queued, &client,
                         [this](const QueuedMessage& notice) { queued.append(notice); });
        QObject::connect(&client, &ChatRealtimeClient::errors, &client,
                         [this](const QString& text) { errors.append(text); });
    }

    // "" when the join was confirmed, else the failure text.
    QString join(const QString& roomId, const TestUser& user) {
        // Spins the event loop until the service has confirmed or refused the join, so the caller
        // can compare the result directly.
        return await(client.connect(roomId, sessionOf(user))).failureText();
    }

    // Holds one id per delivery, so an exact comparison fails when a message arrives twice.
    QStringList messageIds() const {
        QStringList ids;
        for (const ChatMessage& message : messages)
            ids.append(message.messageId);
        return ids;
    }

    // Has to precede the client, which is given a pointer to it and must not outlive it.
    ApiClient api;
    ChatRealtimeClient client{&api};
    QList<ChatMessage> messages;
    QList<DeliveryAck> acks;
    QList<PresenceState> presence;
    QList<QueuedMessage> queued;
    QStringList errors;
};

} // namespace

class RealtimeClientLiveTest : public QObject {
    Q_OBJECT

private slots:
    // One service, three accounts and one room serve all tests of the class. What a test sends
    // stays on the service, so each test uses message ids of its own.
    void initTestCase() {
        // Mutes the service's info lines and the client's warnings, which the refused joins would
        // otherwise add to the output.
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false"_s);
        m_server = std::make_unique<TestServer>();
        m_alice = m_server->signUp(u"alice"_s);
        m_bob = m_server->signUp(u"bob"_s);
        m_carol = m_server->signUp(u"carol"_s);
        TestHttpClient http(m_server->baseUrl());
        // The request names only bob; alice becomes the other member by being the caller. Carol
        // stays outside, which makes her the refused user in the join test.
        m_direct =
            http.postJson(u"/v1/rooms/direct"_s,
                          {{u"participantUserIds"_s, QJsonArray{m_bob.userId}}}, m_alice.token)
                .json()
                .value("roomId"_L1)
                .toString();
        // A failure here makes Qt Test skip the test functions, none of which could work without
        // the room.
        QVERIFY(!m_direct.isEmpty());
    }

    // Waits because the service notices a closed socket only some time later. A connection of
    // bob's left over from one test would make the next one deliver a message that it expects to
    // be queued.
    void cleanup() {
        // Every client of a test is gone: the service keeps none of their sockets.
        QTRY_COMPARE(m_server->server().realtime().connectionCount(), 0);
    }

    // The failure column holds a fragment of the expected failure text; an empty one means that
    // the join must succeed.
    void join_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("failure");
        QTest::newRow("member") << "alice"
                                << "";
        QTest::newRow("not a member") << "carol"
                                      << "forbidden";
        QTest::newRow("unknown token") << "stranger"
                                       << "unauthorized";
    }

    void join() {
        QFETCH(QString, who);
        QFETCH(QString, failure);
        // Put together by hand and never signed up, so its token is unknown to the service,
        // whereas carol has a valid token but no place in the room.
        const TestUser stranger{u"stranger"_s, u"0badc0de"_s, u"d0"_s};
        const TestUser user = who == u"alice" ? m_alice : who == u"carol" ? m_carol : stranger;
        LiveClient live(m_server->baseUrl());
        const QString got = live.join(m_direct, user);
        if (failure.isEmpty()) {
            QCOMPARE(got, QString());
            QCOMPARE(live.client.roomId(), m_direct);
        } else {
            // Looks for the code inside the text, which may carry more than the code alone.
            QVERIFY2(got.contains(failure), qPrintable(got));
            // A refused join leaves the client disconnected: nothing can be sent.
            QCOMPARE(live.client.roomId(), QString());
            // The refusal has to come from the client's own state: it reports that there is no
            // connected socket.
            const QString sendFailure =
                await(live.client.sendMessage(textFrom(user, m_direct, u"after-refusal"_s)))
                    .failureText();
            QVERIFY2(sendFailure.contains(u"socket_not_connected"), qPrintable(sendFailure));
        }
    }

    void messageEchoAndAcknowledgementsReachTheSender() {
        LiveClient alice(m_server->baseUrl()), bob(m_server->baseUrl());
        QCOMPARE(alice.join(m_direct, m_alice), QString());
        // Both are in the room before anything is sent, so the message goes out live and no queued
        // notice may appear.
        QCOMPARE(bob.join(m_direct, m_bob), QString());

        const ChatMessage sent = textFrom(m_alice, m_direct, u"live-1"_s);
        QCOMPARE(await(alice.client.sendMessage(sent)).failureText(), QString());
        QTRY_COMPARE(bob.messageIds(), QStringList{u"live-1"_s});
        // The sender gets her own message back from the service as well.
        QTRY_COMPARE(alice.messageIds(), QStringList{u"live-1"_s});
        // Refers into the list that bob's handler appends to, so it is read only before the event
        // loop runs again.
        const ChatMessage& received = bob.messages.constFirst();
        QCOMPARE(received.roomId, m_direct);
        QCOMPARE(received.senderId, m_alice.userId);
        QCOMPARE(received.senderDeviceId, m_alice.deviceId);
        QCOMPARE(received.ciphertext, sent.ciphertext);
        QCOMPARE(received.sentAt, sent.sentAt);
        // "sent" comes first, and "received" follows without any explicit acknowledgement from the
        // test.
        QTRY_COMPARE(ackStatuses(alice.acks, u"live-1"_s), QStringList({u"sent"_s, u"received"_s}));
        QVERIFY(alice.queued.isEmpty());

        // Bob reads it: Alice sees it displayed; Bob is told nothing about his own read.
        QCOMPARE(await(bob.client.sendAck(u"live-1"_s)).failureText(), QString());
        QTRY_COMPARE(ackStatuses(alice.acks, u"live-1"_s),
                     QStringList({u"sent"_s, u"received"_s, u"displayed"_s}));
        // Checked only after alice has seen "displayed", when the acknowledgement has made its way
        // through the service.
        QVERIFY(ackStatuses(bob.acks, u"live-1"_s).isEmpty());
        QVERIFY(alice.errors.isEmpty());
        QVERIFY(bob.errors.isEmpty());
    }

    void messageWithTheOtherMemberAwayIsQueued() {
        LiveClient alice(m_server->baseUrl());
        QCOMPARE(alice.join(m_direct, m_alice), QString());
        QCOMPARE(await(alice.client.sendMessage(textFrom(m_alice, m_direct, u"alone-1"_s)))
                     .failureText(),
                 QString());
        QTRY_COMPARE(alice.queued.size(), 1);
        QCOMPARE(alice.queued.constFirst().messageId, u"alone-1"_s);
        QCOMPARE(alice.queued.constFirst().roomId, m_direct);
        // Compared without waiting, so "sent" must come before the queued notice awaited above.
        // "received" must be missing because nobody took delivery.
        QCOMPARE(ackStatuses(alice.acks, u"alone-1"_s), QStringList{u"sent"_s});
    }

    void presenceFollowsTheOtherMember() {
        LiveClient alice(m_server->baseUrl());
        // The presence entry is checked right after the join, with no further wait, so it has to
        // arrive before the join is reported as confirmed.
        QCOMPARE(alice.join(m_direct, m_alice), QString());
        // The join itself names Bob, offline.
        QCOMPARE(alice.presence, (QList<PresenceState>{PresenceState{m_bob.userId, false}}));
        {
            // The inner scope ends bob's client as well as his connection, leaving alice alone for
            // the last check.
            LiveClient bob(m_server->baseUrl());
            QCOMPARE(bob.join(m_direct, m_bob), QString());
            // Bob is told about alice only; there is no entry for himself.
            QCOMPARE(bob.presence, (QList<PresenceState>{PresenceState{m_alice.userId, true}}));
            QTRY_COMPARE(alice.presence.size(), 2);
            QCOMPARE(alice.presence.last(), (PresenceState{m_bob.userId, true}));
            QCOMPARE(await(bob.client.disconnect()).failureText(), QString());
        }
        QTRY_COMPARE(alice.presence.size(), 3);
        QCOMPARE(alice.presence.last(), (PresenceState{m_bob.userId, false}));
    }

    void disconnectEndsDeliveryAndReconnectResumesIt() {
        LiveClient alice(m_server->baseUrl()), bob(m_server->baseUrl());
        QCOMPARE(bob.join(m_direct, m_bob), QString());
        QCOMPARE(alice.join(m_direct, m_alice), QString());
        QCOMPARE(await(alice.client.disconnect()).failureText(), QString());
        QCOMPARE(alice.client.roomId(), QString());
        // Waits until only bob's connection is left. Otherwise his next message might still find
        // alice's socket and be delivered instead of queued.
        QTRY_COMPARE(m_server->server().realtime().connectionCount(), 1);

        QCOMPARE(
            await(bob.client.sendMessage(textFrom(m_bob, m_direct, u"while-away"_s))).failureText(),
            QString());
        QTRY_COMPARE(bob.queued.size(), 1);
        // The same client object joins again, so a disconnect must leave it reusable.
        QCOMPARE(alice.join(m_direct, m_alice), QString());
        QCOMPARE(
            await(bob.client.sendMessage(textFrom(m_bob, m_direct, u"back-again"_s))).failureText(),
            QString());
        // The exact list shows two things: delivery works again, and the message queued while she
        // was away is not replayed over the socket ahead of the new one.
        QTRY_COMPARE(alice.messageIds(), QStringList{u"back-again"_s});
    }

private:
    // Set once in initTestCase() and shared by the tests, which only read the accounts and the
    // room id.
    std::unique_ptr<TestServer> m_server;
    TestUser m_alice;
    TestUser m_bob;
    TestUser m_carol;
    QString m_direct;
};

// The clients and the in-process service share the event loop of this core application.
QTEST_GUILESS_MAIN(RealtimeClientLiveTest)
#include "tst_realtimeclientlive.moc"
