// An open conversation between two people against the in-process service: live
// delivery and its statuses, the HTTP fallback, edits, deletions and reactions
// reaching the other side, paging, topics and a bot room.
#include "ChatPerson.h"
#include "TestHttpClient.h"
#include "TestServer.h"
#include "TwoUserFixture.h"
#include "demo/DemoBot.h"
#include "support/AwaitTask.h"

#include "core/inbox/InboxController.h"
#include "features/chat/ChatRoomController.h"
#include "platform/InMemoryAppLifecycle.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a pointer into the room's list, or null for an unknown id. The tests look the message up
// again after each wait instead of keeping the pointer, since the list may have changed while
// events ran.
const ChatMessage* find(ChatRoomController& room, const QString& id) {
    return room.messages()->find(id);
}

// Types `text` and sends it; returns the new message's id.
QString send(ChatRoomController& room, const QString& text) {
    room.composer()->setText(text);
    room.sendMessage();
    // Row 0 is the newest message, and the local copy is there as soon as sendMessage() returns,
    // so the id is known before the service answers. This does not suit an edit, which changes an
    // existing message that may be in another row.
    return room.messages()->messageAtRow(0).messageId;
}

// Takes the server as an argument because the bot test runs one of its own beside the fixture's.
// An empty result means the reply held no roomId.
QString openDirectRoom(TestServer& server, const TestUser& from, const QString& to) {
    TestHttpClient http(server.baseUrl());
    return http
        .postJson(u"/v1/rooms/direct"_s, {{u"participantUserIds"_s, QJsonArray{to}}}, from.token)
        .json()
        .value("roomId"_L1)
        .toString();
}

} // namespace

// Each test gets a fresh service, two signed-in people and an empty direct room. The tests hold
// their open conversations in local variables, so these close before cleanup() takes away the
// people and the service behind them.
class ChatRoomControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<TwoUserFixture>();
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false\n"
                                         u"zelk.tasks.warning=false"_s);
        m_alice = std::make_unique<ChatPerson>(server().baseUrl(), m_fixture->alice);
        m_bob = std::make_unique<ChatPerson>(server().baseUrl(), m_fixture->bob);
        m_room = openDirectRoom(server(), m_alice->user(), m_bob->user().userId);
        QVERIFY(!m_room.isEmpty());
    }

    // The people go before the service, the reverse of init(), so that no client is left running
    // against a destroyed server.
    void cleanup() {
        m_bob.reset();
        m_alice.reset();
        m_fixture.reset();
    }

    void messageAppearsOnceAndSettlesToDisplayed() {
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        QVERIFY(bob->connection()->isRealtimeConnected());

        // The spaces around the text are there to be trimmed: the local copy and Bob's both hold
        // the text without them. The checks up to the emptied composer do not wait, so the message
        // has to show as pending before any answer comes.
        const QString id = send(*alice, u"  Привет, Боб!  "_s);
        const ChatMessage* local = find(*alice, id);
        QVERIFY(local);
        QCOMPARE(local->ciphertext, u"Привет, Боб!"_s);
        QVERIFY(local->isPending);
        QCOMPARE(alice->composer()->text(), QString());

        // Compares the whole list of ids and not just the presence of one, so a message shown
        // twice would fail here.
        QTRY_COMPARE(messageIds(*bob), QStringList{id});
        QCOMPARE(find(*bob, id)->ciphertext, u"Привет, Боб!"_s);
        // Bob's open conversation reads it at once: Alice sees it displayed, never
        // twice.
        QTRY_COMPARE(find(*alice, id)->deliveryStatus, u"displayed"_s);
        QVERIFY(!find(*alice, id)->isPending);
        QCOMPARE(messageIds(*alice), QStringList{id});
        QCOMPARE(alice->errorText(), QString());
    }

    void refusedSocketSendsOverHttpOnce() {
        auto bob = m_bob->openJoined(m_room);
        auto alice = m_alice->open(m_room);
        // Alice's joins give up before the service can confirm them.
        alice->connection()->realtimeClient().setJoinTimeout(std::chrono::milliseconds(0));
        // With no time to join and only a millisecond between tries, the attempts fail quickly and
        // the test need not wait through the usual pauses.
        alice->connection()->setRetryStep(std::chrono::milliseconds(1));
        QTRY_VERIFY(!alice->isLoading());
        QTRY_VERIFY(!alice->composer()->isSending());
        QVERIFY(!alice->connection()->isRealtimeConnected());
        QCOMPARE(alice->errorText(),
                 QString()); // a join time-out is not worth a notice

        const QString id = send(*alice, u"через HTTP"_s);
        QVERIFY(alice->composer()->isSending());
        QTRY_VERIFY(!alice->composer()->isSending());
        // The status stays at "sent" although Bob's open conversation reads the message: Alice is
        // not joined, so no later status reaches her over the socket.
        QCOMPARE(find(*alice, id)->deliveryStatus, u"sent"_s);
        QVERIFY(!find(*alice, id)->isPending);
        QVERIFY(!find(*alice, id)->hasSendError);
        QTRY_COMPARE(messageIds(*bob), QStringList{id});
        // QTRY_COMPARE stops at the first match and could miss a second copy that comes later. The
        // pause gives such a copy time to arrive before the list is compared again.
        QTest::qWait(100);
        QCOMPARE(messageIds(*bob), QStringList{id});
    }

    // A message that came while the room was not joined shows on return to the foreground.
    void returnToForegroundReloadsTheNewestPage() {
        auto alice = m_alice->open(m_room);
        alice->connection()->realtimeClient().setJoinTimeout(std::chrono::milliseconds(0));
        alice->connection()->setRetryStep(std::chrono::milliseconds(1));
        QTRY_VERIFY(!alice->isLoading());
        auto bob = m_bob->openJoined(m_room);
        const QString id = send(*bob, u"пока тебя не было"_s);
        QTRY_VERIFY(!find(*bob, id)->isPending);
        // Bob's message is already with the service, but Alice has not joined the room, so nothing
        // has brought it to her yet.
        QVERIFY(messageIds(*alice).isEmpty());

        auto& lifecycle = static_cast<InMemoryAppLifecycle&>(*m_alice->context().appLifecycle());
        // Going to the background must not load anything by itself. The short pause lets events
        // run, so that the reload can be put down to the return to the foreground alone.
        lifecycle.setForeground(false);
        QTest::qWait(50);
        QVERIFY(messageIds(*alice).isEmpty());
        lifecycle.setForeground(true);
        QTRY_COMPARE(messageIds(*alice), QStringList{id});
        QCOMPARE(alice->errorText(), QString());
    }

    // The history shows from its newest message as it comes in, not once the room is joined
    // and read: the screen's one jump to the bottom may not undo a scroll begun meanwhile.
    void theHistoryJumpsToItsNewestOnceAsItComes() {
        auto bob = m_bob->openJoined(m_room);
        // Sent before Alice opens the room, so that her history has something to jump to.
        const QString id = send(*bob, u"до открытия"_s);
        QTRY_VERIFY(!find(*bob, id)->isPending);

        auto alice = m_alice->open(m_room);
        QSignalSpy jumps(alice.get(), &ChatRoomController::scrollToBottomRequested);
        // Holds the number of jumps at the moment loading ended, or -1 if that signal never came.
        // A value of 1 means the jump had been asked for by the time the history was shown; 0
        // would mean it came later.
        qsizetype jumpsWhenShown = -1;
        connect(alice.get(), &ChatRoomController::isLoadingChanged, this, [&] {
            if (!alice->isLoading())
                jumpsWhenShown = jumps.count();
        });
        QTRY_VERIFY(!alice->isLoading() && alice->connection()->isRealtimeConnected());
        // Bob sees "displayed" only after Alice's side has joined and read the room. Waiting for
        // it gives a second jump, caused by the join or the reading, its chance to happen before
        // the total is checked.
        QTRY_COMPARE(find(*bob, id)->deliveryStatus, u"displayed"_s);
        QCOMPARE(jumpsWhenShown, 1);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps.first(), (QVariantList{true, true}));
    }

    void failedSendKeepsTheMessageAndTheQuote() {
        auto alice = m_alice->openJoined(m_room);
        const QString first = send(*alice, u"вопрос"_s);
        QTRY_VERIFY(!find(*alice, first)->isPending);
        alice->startReply(first);
        QVERIFY(alice->composer()->isReplying());
        // The service moves to another port: no join, and the post fails.
        m_fixture->restartServer();
        // Until the client notices that its socket has closed, a message could still be handed to
        // the old connection, and the test would not reach the failing path it is about.
        QTRY_VERIFY(!alice->connection()->realtimeClient().isConnectionOpen());
        alice->connection()->setRetryStep(std::chrono::milliseconds(1));
        const QString id = send(*alice, u"ответ"_s);
        // The message ends as failed only after both the socket and the HTTP post have been given
        // up, hence the longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(!alice->composer()->isSending(), 20000);
        QVERIFY(find(*alice, id)->hasSendError);
        QVERIFY(!find(*alice, id)->isPending);
        // Only the start of the notice is compared, because what follows the colon depends on how
        // the request failed.
        QVERIFY2(alice->errorText().startsWith(u"Не удалось отправить сообщение: "_s),
                 qPrintable(alice->errorText()));
        // The composer still quotes the first message after the failure, so the user need not
        // choose it again for another try.
        QCOMPARE(alice->composer()->replyingToValue().messageId, first);
    }

    // Events as a faulty or late service might send them, fed to the room's client directly.
    void outOfOrderAndForeignEventsChangeNothingBack() {
        auto alice = m_alice->openJoined(m_room);
        const QString id = send(*alice, u"статус"_s);
        QTRY_VERIFY(!find(*alice, id)->isPending);
        // A copy and not a pointer: the events below change the message in the list, while the
        // echo has to keep its earlier state.
        const ChatMessage echo = *find(*alice, id);
        ChatRealtimeClient& client = alice->connection()->realtimeClient();

        // The latest status comes first and the earlier ones after it. A status may only move
        // forward, so "sent" and "received" must not take the message back from "displayed".
        emit client.acks({id, u"displayed"_s});
        emit client.acks({id, u"sent"_s});
        emit client.acks({id, u"received"_s});
        // The same id comes again with an older status. It has to be merged into the existing row:
        // no second row, and no step back in status.
        emit client.messages(echo.copyWith({.deliveryStatus = u"sent"_s}));
        QCOMPARE(find(*alice, id)->deliveryStatus, u"displayed"_s);
        QCOMPARE(messageIds(*alice), QStringList{id});

        ChatMessage foreign = echo;
        foreign.messageId = u"elsewhere-1"_s;
        foreign.roomId = u"direct_someone__else"_s;
        emit client.messages(foreign);
        emit client.acks({u"unknown"_s, u"displayed"_s});
        // The message id is a real one of this room and only the room id is foreign. A handler
        // that looked the message up by id alone would apply this edit, so the room has to be
        // compared too; the reaction and queued events below test the same.
        emit client.editedMessages({foreign.roomId, id, u"чужая правка"_s, echo.sentAt});
        emit client.reactions({foreign.roomId, id, {{u"👍"_s, 5, false}}});
        emit client.queued({foreign.roomId, id});
        QCOMPARE(messageIds(*alice), QStringList{id});
        QCOMPARE(find(*alice, id)->ciphertext, u"статус"_s);
        QVERIFY(find(*alice, id)->reactions.isEmpty());
        QCOMPARE(alice->errorText(), QString());
    }

    void editDeletionAndReactionsReachTheOtherSide() {
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        const QString id = send(*alice, u"первый вариант"_s);
        QTRY_VERIFY(find(*bob, id));

        // A reaction: Bob's own mark survives Alice's broadcast, Alice's count is
        // unmarked.
        bob->toggleReaction(id, u"👍"_s);
        // Each entry is the emoji, its count and whether this user is among those who reacted.
        // After Bob's tap he has 1 and true, Alice 1 and false; after Alice's both have 2 and
        // true; after Bob takes his back he has 1 and false.
        QTRY_COMPARE(find(*bob, id)->reactions, (QList<MessageReaction>{{u"👍"_s, 1, true}}));
        QTRY_COMPARE(find(*alice, id)->reactions, (QList<MessageReaction>{{u"👍"_s, 1, false}}));
        alice->toggleReaction(id, u"👍"_s);
        QTRY_COMPARE(find(*alice, id)->reactions, (QList<MessageReaction>{{u"👍"_s, 2, true}}));
        QTRY_COMPARE(find(*bob, id)->reactions, (QList<MessageReaction>{{u"👍"_s, 2, true}}));
        // Toggling the own emoji again removes it.
        bob->toggleReaction(id, u"👍"_s);
        QTRY_COMPARE(find(*bob, id)->reactions, (QList<MessageReaction>{{u"👍"_s, 1, false}}));

        alice->startEditingMessage(id);
        QCOMPARE(alice->composer()->text(), u"первый вариант"_s);
        alice->composer()->setText(u"второй вариант"_s);
        // While the composer is editing, sendMessage() saves the change to the existing message
        // instead of sending a new one.
        alice->sendMessage();
        QTRY_VERIFY(!alice->composer()->isEditing());
        QCOMPARE(find(*alice, id)->ciphertext, u"второй вариант"_s);
        QTRY_COMPARE(find(*bob, id)->ciphertext, u"второй вариант"_s);
        QVERIFY(find(*bob, id)->isEdited());

        alice->deleteMessage(id);
        QTRY_VERIFY(find(*alice, id)->isDeleted());
        QTRY_VERIFY(find(*bob, id)->isDeleted());
        // A deleted message keeps its place in the list and is marked as deleted, but its text is
        // emptied on the other side as well.
        QCOMPARE(find(*bob, id)->ciphertext, QString());
        QCOMPARE(alice->errorText(), QString());
        QCOMPARE(bob->errorText(), QString());
    }

    void deletionElsewhereEndsTheEdit() {
        // Alice edits on one device while her other device deletes the message.
        ChatPerson laptop(server().baseUrl(), server().signIn(u"alice"_s));
        auto alice = m_alice->openJoined(m_room);
        auto other = laptop.openJoined(m_room);
        const QString id = send(*alice, u"черновик"_s);
        QTRY_VERIFY(find(*other, id));
        QTRY_VERIFY(!find(*alice, id)->isPending);
        alice->startEditingMessage(id);
        QVERIFY(alice->composer()->isEditing());

        other->deleteMessage(id);
        QTRY_VERIFY(!alice->composer()->isEditing());
        // The deletion also clears the text that startEditingMessage() had put into the composer;
        // otherwise the next Enter could send it as a new message.
        QCOMPARE(alice->composer()->text(), QString());
        QVERIFY(find(*alice, id)->isDeleted());
    }

    void pagingReturnsEveryMessageOnceInOrder() {
        TestHttpClient http(server().baseUrl());
        QStringList sent;
        for (int index = 0; index < 100; ++index) {
            // Padded to three digits, as in seed-007. The time below follows the index, so 75
            // becomes 10:01:15 and each message is one second newer than the one before.
            const QString id = u"seed-%1"_s.arg(index, 3, 10, QLatin1Char('0'));
            const HttpResult result =
                http.postJson(u"/v1/messages"_s,
                              {{u"roomId"_s, m_room},
                               {u"messageId"_s, id},
                               {u"senderId"_s, m_bob->user().userId},
                               {u"senderDeviceId"_s, m_bob->user().deviceId},
                               {u"ciphertext"_s, id},
                               {u"sentAt"_s, u"2026-03-01T10:%1:%2.000Z"_s
                                                 .arg(index / 60, 2, 10, QLatin1Char('0'))
                                                 .arg(index % 60, 2, 10, QLatin1Char('0'))},
                               {u"kind"_s, u"text"_s}},
                              m_bob->user().token);
            // Whole-number division accepts any success status: 200 and 201 both give 2.
            QCOMPARE(result.status / 100, 2);
            sent.append(id);
        }
        auto alice = m_alice->openJoined(m_room);
        QCOMPARE(alice->messages()->count(), ChatRoomController::pageSize);
        QVERIFY(alice->hasMore());
        int pages = 1;
        // The limit of 20 pages ends the loop if hasMore() should never turn false, so the test
        // fails on a comparison instead of hanging.
        while (alice->hasMore() && pages < 20) {
            alice->loadOlderMessages();
            QTRY_VERIFY(!alice->isLoadingOlder());
            ++pages;
        }
        // One comparison covers loss, repetition and order: the list has to equal the ids in the
        // order they were posted, oldest first.
        QCOMPARE(messageIds(*alice), sent);
        // The number depends on pageSize. With 16 to a page, six full pages hold 96 messages and
        // the seventh brings the last 4; 15 to a page also gives seven. Any other size needs a new
        // number here.
        QCOMPARE(pages,
                 7); // five full older pages, then a short one ends the history
        QCOMPARE(alice->errorText(), QString());
    }

    void topicsKeepMessagesApart() {
        TestHttpClient http(server().baseUrl());
        const QString group =
            http.postJson(u"/v1/rooms/group"_s,
                          {{u"title"_s, u"Команда"_s},
                           {u"participantUserIds"_s, QJsonArray{m_bob->user().userId}}},
                          m_alice->user().token)
                .json()
                .value("roomId"_L1)
                .toString();
        const QString topic = http.postJson(u"/v1/rooms/%1/topics"_s.arg(group),
                                            {{u"title"_s, u"Релиз"_s}}, m_alice->user().token)
                                  .json()
                                  .value("topic"_L1)
                                  .toObject()
                                  .value("topicId"_L1)
                                  .toString();
        QVERIFY(!group.isEmpty() && !topic.isEmpty());
        auto alice = m_alice->openJoined(group);
        // Both are in the same room, Alice outside any topic and Bob in one, so each message is
        // live for one of them and has to be kept from the other.
        auto bob = m_bob->openJoined(group, topic);

        const QString general = send(*alice, u"в общий"_s);
        const QString inTopic = send(*bob, u"про релиз"_s);
        QTRY_VERIFY(!find(*alice, general)->isPending);
        QTRY_VERIFY(!find(*bob, inTopic)->isPending);
        // Waits for something that must not happen: a message leaking into the other conversation
        // would have arrived by now.
        QTest::qWait(200);
        QCOMPARE(messageIds(*alice), QStringList{general});
        QCOMPARE(messageIds(*bob), QStringList{inTopic});
        QCOMPARE(find(*alice, general)->topicId, std::nullopt);
        QCOMPARE(find(*bob, inTopic)->topicId, topic);

        // Each topic's history holds its own messages only.
        auto bobInGeneral = m_bob->openJoined(group);
        // This conversation was opened after the sending, so its messages come from the stored
        // history. It tests the division by topic there, where the checks above tested live
        // delivery.
        QCOMPARE(messageIds(*bobInGeneral), QStringList{general});
        auto aliceInTopic = m_alice->openJoined(group, topic);
        QCOMPARE(messageIds(*aliceInTopic), QStringList{inTopic});
    }

    void forwardHereAndElsewhere() {
        const QString carolRoom =
            openDirectRoom(server(), m_alice->user(), server().signUp(u"carol"_s).userId);
        // The room with Carol has only just been made, so Alice's contacts are read again before a
        // message is forwarded to it.
        awaitValue(m_alice->context().contactsProvider()->refresh());
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        const QString original = send(*bob, u"пересылаемое"_s);
        QTRY_VERIFY(find(*alice, original));
        QSignalSpy forwarded(alice.get(), &ChatRoomController::forwarded);

        Contact here;
        here.roomId = m_room;
        here.label = u"Боб"_s;
        alice->sendForwardToTarget(original, here);
        // Forwarding into the open room adds the copy at once, as an ordinary send does, so it can
        // be read from row 0 without waiting.
        const ChatMessage copy = alice->messages()->messageAtRow(0);
        QCOMPARE(copy.kind, u"forward"_s);
        QCOMPARE(copy.forwardOf->messageId, original);
        QTRY_COMPARE(forwarded.size(), 1);
        // The second argument is empty when the target is the room already open; for another room
        // it carries that room's id, as the second forward shows.
        QCOMPARE(forwarded.at(0), (QVariantList{u"Сообщение переслано в Боб"_s, QString()}));
        QTRY_VERIFY(find(*bob, copy.messageId));
        QCOMPARE(find(*bob, copy.messageId)->forwardOf->ciphertext, u"пересылаемое"_s);

        Contact elsewhere;
        elsewhere.roomId = carolRoom;
        const int shown = alice->messages()->count();
        // This target has no label, so the notice speaks of the chosen chat instead of a name. The
        // copy belongs to the other room, and the count of messages shown here has to stay the
        // same.
        alice->sendForwardToTarget(original, elsewhere);
        QTRY_COMPARE(forwarded.size(), 2);
        QCOMPARE(forwarded.at(1),
                 (QVariantList{u"Сообщение переслано в выбранный чат"_s, carolRoom}));
        QCOMPARE(alice->messages()->count(), shown);
        QCOMPARE(alice->errorText(), QString());
    }

    void botRoomAnswersAndEndsTheWait() {
        server::DevServerOptions options;
        options.demo = true;
        // A separate service with the demo data and its bot. Server, person and room are declared
        // in this order so that they are destroyed in the reverse one, the room first and the
        // server last.
        TestServer demoServer(options);
        const TestUser demoUser = demoServer.signIn(u"demo"_s, u"zelk-demo"_s);
        const QString botRoom = openDirectRoom(demoServer, demoUser, u"zelk_ai"_s);
        ChatPerson demo(demoServer.baseUrl(), demoUser);
        auto room = demo.openJoined(botRoom);
        // The room may already hold messages, so the later checks count from here: 2 more after
        // the answer, the question and the reply, and 4 after two further messages that get none.
        const int before = room->messages()->count();

        const QString id = send(*room, u"Привет, ассистент"_s);
        // Shown as read at once, and the bot is typing.
        QCOMPARE(find(*room, id)->deliveryStatus, u"displayed"_s);
        QVERIFY(!find(*room, id)->isPending);
        QVERIFY(room->room()->botReplyPending());
        QTRY_VERIFY_WITH_TIMEOUT(room->messages()->messageAtRow(0).senderId == u"zelk_ai"_s, 15000);
        QVERIFY(!room->room()->botReplyPending());
        QCOMPARE(room->messages()->count(), before + 2);
        QCOMPARE(find(*room, id)->deliveryStatus, u"displayed"_s);

        // A bot that stays silent: the wait ends by itself (90 s in the app, shortened here),
        // and a newer send starts it again from the beginning.
        demoServer.server().demoBot().setReplyDelay(std::chrono::hours(1));
        // The wait is 1500 ms and the second message goes out at about 1000, which moves the end
        // to about 2500. At about 2000 the wait is therefore still on; had it run from the first
        // message, it would have ended at 1500.
        room->room()->setBotReplyWait(std::chrono::milliseconds(1500));
        QSignalSpy waitChanged(room->room(), &RoomKindRules::botReplyPendingChanged);
        send(*room, u"Ты тут?"_s);
        QVERIFY(room->room()->botReplyPending());
        QTest::qWait(1000);
        send(*room, u"Ау"_s);
        QTest::qWait(1000);
        QVERIFY(room->room()->botReplyPending());
        QTRY_VERIFY(!room->room()->botReplyPending());
        // One change when the wait begins and one when it ends. The second message restarts the
        // time while the wait is already on, and so reports no change.
        QCOMPARE(waitChanged.size(), 2);
        QCOMPARE(room->messages()->count(), before + 4);
    }

private:
    // Valid only between init() and cleanup(), while the fixture exists.
    TestServer& server() { return m_fixture->server; }

    std::unique_ptr<TwoUserFixture> m_fixture;
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
    QString m_room;
};

// Runs without a GUI application, since the controllers are driven directly and no window is
// needed.
QTEST_GUILESS_MAIN(ChatRoomControllerTest)
#include "tst_chatroomcontroller.moc"
