// The REST facades against the real local service, with two or three signed-in users.
#include "TestServer.h"
#include "support/AwaitTask.h"

#include "api/ApiClient.h"
#include "api/AppNotificationsApi.h"
#include "api/MessagesApi.h"
#include "api/RequestFailure.h"
#include "api/RoomsApi.h"
#include "models/ProfileView.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

// The value of a task that must succeed; a failure or hang fails the test with its text.
template <typename T> typename Outcome<T>::Value must(QCoro::Task<T> task) {
    // Waits for the task and separates three endings: an error, a hang and a value. Tests that
    // expect a failure use await() directly, because qFatal() here ends the whole test program and
    // not just the current test.
    Outcome<T> outcome = await(std::move(task));
    if (outcome.error) {
        // The contents of an exception_ptr can only be reached by throwing it again, so this is
        // done just to read the text.
        try {
            std::rethrow_exception(outcome.error);
        } catch (const std::exception& e) {
            qFatal("Unexpected failure: %s", e.what());
        }
    }
    // Checked after the error so that a failure is reported with its own text and only a request
    // that ended in neither way is called unfinished.
    if (!outcome.finished)
        qFatal("The request did not finish");
    // Both checks above have passed, so the optional is taken to hold a value. It is moved out
    // because the outcome is local and about to go.
    return std::move(*outcome.value);
}

} // namespace

// Each test gets a new server, a new client and three new users from init(), so fixed message ids
// such as m1 can be used without regard to the other tests.
class TestFacades : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() and cleanup() can replace them around each test. The client
    // is built from the server's address and must not outlive it in use.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    // The tokens and device ids belong to the server of the current test and mean nothing to the
    // next one.
    TestUser m_alice;
    TestUser m_bob;
    TestUser m_carol;

    // Builds a facade on the spot around the shared client. It holds a pointer that cleanup()
    // invalidates, so it should not be kept beyond a test.
    MessagesApi messages() const { return MessagesApi(m_client.get()); }

    // Alice opens the room with Bob, so both may use it afterwards, while Carol is left outside.
    QString directRoom() const {
        return must(RoomsApi(m_client.get()).createDirectRoom({m_bob.userId}, m_alice.token))
            .roomId;
    }

private slots:
    // Qt Test runs this before each test function. The server comes first because the client needs
    // its address and the users are registered on it.
    void init() {
        m_server = std::make_unique<TestServer>();
        m_client = std::make_unique<ApiClient>(m_server->baseUrl());
        m_alice = m_server->signUp(u"alice"_s);
        m_bob = m_server->signUp(u"bob"_s);
        m_carol = m_server->signUp(u"carol"_s);
    }
    // Runs after each test function, also after a failed one. The client goes first so that it
    // never points at a server that has been destroyed.
    void cleanup() {
        m_client.reset();
        m_server.reset();
    }

    // Sends three messages, the first two with fixed times in 2024 and the third with the client's
    // own, later time. This makes the order on the page predictable.
    void sendAndReadHistory() {
        const QString room = directRoom();
        QCOMPARE(room, u"direct_alice__bob"_s);
        const MessagesApi api = messages();
        must(api.sendMessage(u"Привет"_s, u"text"_s, room, m_alice.deviceId, m_alice.userId,
                             m_alice.token,
                             {.messageId = u"m1"_s, .sentAt = u"2024-05-01T10:00:00.000Z"_s}));
        // Repeats the fields of m1 exactly, because the stored reply is later compared with this
        // reference as a whole.
        const MessageReference quoted{u"m1"_s, m_alice.userId, u"text"_s, u"Привет"_s,
                                      u"2024-05-01T10:00:00.000Z"_s};
        must(api.sendMessage(
            u"Ответ"_s, u"text"_s, room, m_bob.deviceId, m_bob.userId, m_bob.token,
            {.messageId = u"m2"_s, .sentAt = u"2024-05-01T10:01:00.000Z"_s, .replyTo = quoted}));
        // A message without a given id or time gets the client's own.
        must(api.sendMessage(u"Третье"_s, u"text"_s, room, m_bob.deviceId, m_bob.userId,
                             m_bob.token));

        // The page runs from oldest to newest: m1 of 10:00, m2 of 10:01, then the message with the
        // generated id.
        const QList<ChatMessage> page = must(api.fetchMessages(room, m_alice.token));
        QCOMPARE(page.size(), 3);
        QCOMPARE(page[0].messageId, u"m1"_s);
        QCOMPARE(page[0].roomId, room);
        QCOMPARE(page[0].ciphertext, u"Привет"_s);
        QCOMPARE(page[0].senderDeviceId, m_alice.deviceId);
        QCOMPARE(page[1].replyTo, std::optional<MessageReference>(quoted));
        QVERIFY(page[1].hasReply());
        QVERIFY(page[2].messageId.startsWith(u"zelkdesktop"_s));

        // A limit cuts from the old end, so a limit of 1 leaves the newest message.
        const QList<ChatMessage> newest =
            must(api.fetchMessages(room, m_alice.token, {.limit = 1}));
        QCOMPARE(newest.size(), 1);
        QCOMPARE(newest[0].ciphertext, u"Третье"_s);
        // The bound is exclusive: asking for messages before 10:01, the time of m2, returns m1 but
        // not m2 itself.
        const QList<ChatMessage> older =
            must(api.fetchMessages(room, m_alice.token, {.before = page[1].sentAt}));
        QCOMPARE(older.size(), 1);
        QCOMPARE(older[0].messageId, u"m1"_s);
    }

    // Follows one message through its delivery states: queued for Bob, acknowledged as received,
    // then displayed once he marks the room read.
    void offlineQueueAndAcknowledgement() {
        const QString room = directRoom();
        const MessagesApi api = messages();
        must(api.sendMessage(u"hi"_s, u"text"_s, room, m_alice.deviceId, m_alice.userId,
                             m_alice.token, {.messageId = u"q1"_s}));

        const QList<ChatMessage> queued = must(api.fetchOfflineMessages(m_bob.token));
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued[0].messageId, u"q1"_s);
        QCOMPARE(queued[0].roomId, room);

        // Acknowledging has two effects, both checked below: the message leaves Bob's queue, and
        // Alice sees its status change in the history.
        must(api.ackMessage(u"q1"_s, m_bob.token));
        QVERIFY(must(api.fetchOfflineMessages(m_bob.token)).isEmpty());
        QCOMPARE(must(api.fetchMessages(room, m_alice.token))[0].deliveryStatus, u"received"_s);

        // Marking the room read needs no message id, yet it moves the status of the message
        // already in the room on to displayed.
        must(api.markRoomRead(room, m_bob.token));
        QCOMPARE(must(api.fetchMessages(room, m_alice.token))[0].deliveryStatus, u"displayed"_s);
    }

    void editDeleteAndReactions() {
        const QString room = directRoom();
        const MessagesApi api = messages();
        must(api.sendMessage(u"old"_s, u"text"_s, room, m_alice.deviceId, m_alice.userId,
                             m_alice.token, {.messageId = u"e1"_s}));

        const QJsonObject edited = must(api.editMessage(u"new"_s, u"e1"_s, m_alice.token));
        QVERIFY(!edited.value(u"editedAt"_s).toString().isEmpty());
        // Only the outcome is wanted here, so the call goes through await(). Bob is a member of
        // the room but not the sender, and the edit is refused with 403.
        const auto notMine = await(api.editMessage(u"x"_s, u"e1"_s, m_bob.token));
        QCOMPARE(notMine.failure<RequestFailure>()->statusCode(), std::optional<int>(403));

        // The values are the emoji, the count and whether the caller is among those who reacted.
        // Bob's reaction gives 1 and true, Alice's raises it to 2, and after Bob withdraws his the
        // answer to him is 1 and false.
        QCOMPARE(must(api.setReaction(u"👍"_s, u"e1"_s, m_bob.token)),
                 (QList<MessageReaction>{{u"👍"_s, 1, true}}));
        QCOMPARE(must(api.setReaction(u"👍"_s, u"e1"_s, m_alice.token)),
                 (QList<MessageReaction>{{u"👍"_s, 2, true}}));
        QCOMPARE(must(api.deleteReaction(u"e1"_s, m_bob.token)),
                 (QList<MessageReaction>{{u"👍"_s, 1, false}}));

        // Read with Bob's token, so the stored reaction must show the same view as the answer to
        // his deletion: Alice's one, not his.
        ChatMessage stored = must(api.fetchMessages(room, m_bob.token))[0];
        QCOMPARE(stored.ciphertext, u"new"_s);
        QVERIFY(stored.isEdited());
        QCOMPARE(stored.reactions, (QList<MessageReaction>{{u"👍"_s, 1, false}}));

        // A deleted message stays in the history as a marked entry with its text removed, which is
        // why index 0 can still be read.
        must(api.deleteMessage(u"e1"_s, m_alice.token));
        stored = must(api.fetchMessages(room, m_bob.token))[0];
        QVERIFY(stored.isDeleted());
        QCOMPARE(stored.ciphertext, QString());
    }

    // The file name mixes Cyrillic, a space and a dot, so it shows that names come back unchanged
    // from the upload.
    void uploadAttachment() {
        const MessagesApi api = messages();
        const QByteArray bytes(3000, 'x');
        const UploadedFile file = must(
            api.uploadAttachment(bytes, u"отчёт 1.pdf"_s, u"application/pdf"_s, m_alice.token));
        QVERIFY(!file.fileId.isEmpty());
        QCOMPARE(file.fileName, u"отчёт 1.pdf"_s);
        QCOMPARE(file.mimeType, u"application/pdf"_s);
        QCOMPARE(file.sizeBytes, 3000);
        QVERIFY(file.url.startsWith(u"/media/"_s + file.fileId));

        // A type without a slash is reported as an invalid argument and not as a RequestFailure,
        // so no status code is involved.
        QVERIFY(await(api.uploadAttachment(bytes, u"a"_s, u"pdf"_s, m_alice.token))
                    .failure<std::invalid_argument>());
        // This type has the required form, so the upload gets as far as the server, which answers
        // 401 for the missing token.
        const auto anonymous = await(api.uploadAttachment(bytes, u"a"_s, u"a/b"_s, QString()));
        QCOMPARE(anonymous.failure<RequestFailure>()->statusCode(), std::optional<int>(401));
    }

    // Takes one group through its life. The steps build on each other: the title, the member count
    // and Carol's access at any point depend on the calls before it.
    void groupAdministrationAndTopics() {
        const RoomsApi rooms(m_client.get());
        const QString group =
            must(rooms.createGroupRoom({m_bob.userId}, u"Команда"_s, m_alice.token)).roomId;
        QVERIFY(group.startsWith(u"group_"_s));

        // Bob can read the info as a member. The count of 2 is Bob plus Alice, who is not in the
        // list passed at creation but belongs to the group as its creator.
        GroupInfo info = must(rooms.fetchGroupInfo(group, m_bob.token));
        QCOMPARE(info.title, u"Команда"_s);
        QCOMPARE(info.createdBy, m_alice.userId);
        QCOMPARE(info.members.size(), 2);

        // The new state is taken from the answer to the update. Passing std::nullopt leaves the
        // avatar out of this request; the following call sets it.
        info =
            must(rooms.updateGroup(u"О нас"_s, std::nullopt, group, u"Команда 2"_s, m_alice.token));
        QCOMPARE(info.title, u"Команда 2"_s);
        QCOMPARE(info.about, u"О нас"_s);
        info = must(rooms.updateGroup(u"О нас"_s, u"/media/x/a.png"_s, group, u"Команда 2"_s,
                                      m_alice.token));
        QCOMPARE(info.avatarUrl, u"/media/x/a.png"_s);
        const auto notOwner =
            await(rooms.updateGroup(u"x"_s, std::nullopt, group, u"x"_s, m_bob.token));
        QCOMPARE(notOwner.failure<RequestFailure>()->statusCode(), std::optional<int>(403));

        // Carol joins with nothing but the group id. The room she gets back carries the title as
        // already changed, not the one from its creation.
        const OpenedRoom joined = must(rooms.joinGroupByInvite(group, m_carol.token));
        QCOMPARE(joined, (OpenedRoom{group, u"Команда 2"_s}));
        must(rooms.removeGroupMember(group, m_alice.token, m_carol.userId));
        QCOMPARE(must(rooms.fetchGroupInfo(group, m_alice.token)).members.size(), 2);
        // Someone removed comes back only when the owner adds them.
        must(rooms.addGroupMember(group, m_alice.token, m_carol.userId));
        // Reading with Carol's own token shows that she has access again, besides being counted as
        // the third member.
        QCOMPARE(must(rooms.fetchGroupInfo(group, m_carol.token)).members.size(), 3);

        const MessagesApi api = messages();
        const GroupTopic topic = must(api.createGroupTopic(group, u"Новости"_s, m_alice.token));
        QVERIFY(!topic.topicId.isEmpty());
        QCOMPARE(topic.title, u"Новости"_s);
        // Compares whole topics, so both id and title must match the answer to the creation. Carol
        // can read the list because she was added back above.
        QVERIFY(must(api.fetchGroupTopics(group, m_carol.token)).contains(topic));

        // One message goes into the topic and one into the group without a topic, so the filtered
        // fetch below must return exactly one of the two.
        must(api.sendMessage(u"в теме"_s, u"text"_s, group, m_alice.deviceId, m_alice.userId,
                             m_alice.token, {.topicId = topic.topicId}));
        must(api.sendMessage(u"общее"_s, u"text"_s, group, m_alice.deviceId, m_alice.userId,
                             m_alice.token));
        const QList<ChatMessage> inTopic =
            must(api.fetchMessages(group, m_bob.token, {.topicId = topic.topicId}));
        QCOMPARE(inTopic.size(), 1);
        QCOMPARE(inTopic[0].topicId, std::optional<QString>(topic.topicId));
    }

    void wallsFollowsAndNotifications() {
        const RoomsApi rooms(m_client.get());
        // Here the token comes before the user id: Bob is the caller and Alice owns the wall. Both
        // are strings, so swapping them would compile.
        const QJsonObject wall = must(rooms.openWallRoom(m_bob.token, m_alice.userId));
        const auto view = ProfileView::fromWallJson(wall);
        QVERIFY(view);
        QCOMPARE(view->profile.userId, m_alice.userId);
        QVERIFY(!view->canPost);
        const QString wallRoom = view->roomId;
        QVERIFY(!wallRoom.isEmpty());

        // Bob has to follow Alice before she posts, because the notification he is checked for
        // comes from that post. The request has no body.
        must(m_client->postJson(u"/v1/profile/alice/follow"_s, std::nullopt, m_bob.token));
        const MessagesApi api = messages();
        must(api.sendMessage(u"Первый пост"_s, u"text"_s, wallRoom, m_alice.deviceId,
                             m_alice.userId, m_alice.token));

        const AppNotificationsApi notifications(m_client.get());
        AppNotificationsResult result = must(notifications.fetch(m_bob.token));
        QCOMPARE(result.unreadCount, 1);
        QCOMPARE(result.notifications.size(), 1);
        // A copy, not a reference, because result is assigned again after the notification is
        // marked read.
        const AppNotification first = result.notifications.first();
        QCOMPARE(first.type, u"wall_post"_s);
        QCOMPARE(first.actorUserId, m_alice.userId);
        QCOMPARE(first.payload.value(u"preview"_s).toString(), u"Первый пост"_s);
        QVERIFY(first.isUnread());

        must(notifications.markRead(first.id, m_bob.token));
        // Reading a notification does not remove it: the count drops from 1 to 0, but the entry is
        // still first in the list.
        result = must(notifications.fetch(m_bob.token));
        QCOMPARE(result.unreadCount, 0);
        QVERIFY(!result.notifications.first().isUnread());
        // Carol does not follow Alice, so the same post gives her no notification.
        QCOMPARE(must(notifications.fetch(m_carol.token)).notifications.size(), 0);

        // The whole string is meant as one user id. If its slashes reached the server raw, the
        // path could collapse to Alice's wall; the 404 shows that it was looked up as an unknown
        // user.
        const auto unknown = await(rooms.openWallRoom(m_bob.token, u"nobody/../alice"_s));
        QCOMPARE(unknown.failure<RequestFailure>()->statusCode(), std::optional<int>(404));
    }

    // Uses the client without a facade, so the paths are written out and the answers are unwrapped
    // by hand from their "profile" member.
    void profileEndpointsThroughTheClient() {
        const QJsonObject own = must(m_client->getJson(u"/v1/profile"_s, m_alice.token));
        QCOMPARE(Profile::fromJson(own.value(u"profile"_s).toObject()).userId, m_alice.userId);
        const QJsonObject update{{u"displayName"_s, u"Алиса"_s}, {u"about"_s, u"Я"_s},
                                 {u"avatarUrl"_s, QString()},    {u"coverUrl"_s, QString()},
                                 {u"city"_s, u"Turku"_s},        {u"website"_s, QString()}};
        must(m_client->putJson(u"/v1/profile"_s, update, m_alice.token,
                               std::chrono::milliseconds(60000)));
        // Fetches the profile anew, so the check rests on what the server stored and not on its
        // answer to the update.
        const QJsonObject changed = must(m_client->getJson(u"/v1/profile"_s, m_alice.token));
        QCOMPARE(Profile::fromJson(changed.value(u"profile"_s).toObject()).displayName, u"Алиса"_s);

        // The request is well formed and signed in; only the current password does not match the
        // account.
        const QJsonObject wrongPassword{{u"currentPassword"_s, u"nope-nope"_s},
                                        {u"newPassword"_s, u"another-pw"_s}};
        const auto refused =
            await(m_client->putJson(u"/v1/profile/password"_s, wrongPassword, m_alice.token));
        const auto failure = refused.failure<RequestFailure>();
        QVERIFY(failure);
        // The status code must appear in the text form as well, since callers may search that text
        // for it. The error code comes separately, from the body of the answer.
        QVERIFY(failure->toString().contains(u"403"_s));
        QCOMPARE(failure->errorCode(), u"invalid_current_password"_s);
    }

    // A refused token is still an answer from the server, so the kind is BadResponse with a status
    // and not one of the connection kinds.
    void unauthorizedCallsFail() {
        const auto outcome = await(messages().fetchOfflineMessages(u"not-a-token"_s));
        const auto failure = outcome.failure<RequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->kind(), RequestFailure::Kind::BadResponse);
        QCOMPARE(failure->statusCode(), std::optional<int>(401));
        QCOMPARE(failure->errorCode(), u"unauthorized"_s);
    }
};

// An event loop is needed for the requests, but no display.
QTEST_GUILESS_MAIN(TestFacades)
#include "tst_facades.moc"
