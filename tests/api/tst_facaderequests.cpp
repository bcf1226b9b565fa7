// What the facades put on the wire (paths, queries, bodies in their member order) and how
// they read unusual answers, against a scripted loopback server.
#include "ScriptedHttpServer.h"
#include "support/AwaitTask.h"

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "api/AppNotificationsApi.h"
#include "api/MessagesApi.h"
#include "api/RoomsApi.h"
#include "models/JsonError.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

// Answers every request with the same JSON body.
struct Fixture {
    // The body is captured by value, so the handler keeps its own copy for as long as the server
    // runs. The default empty object is enough for a test that looks only at the request.
    explicit Fixture(const QByteArray& body = "{}")
        : server([body](const RecordedRequest&) {
            return ScriptedHttpServer::Reply{
                ScriptedHttpServer::Action::Respond,
                ScriptedHttpServer::response(200, "application/json", body)};
        })
        , client(server.baseUrl()) {}
    // Needs at least one recorded request, so a call has to be awaited before this is read. It
    // follows the newest request, which means a check on one call must come before the next call
    // is made.
    const RecordedRequest& last() const { return server.requests().last(); }

    // Declared before the client because members are built in declaration order and the client's
    // initialiser reads server.baseUrl(). Destruction runs the other way round, so the client goes
    // before the server it talks to.
    ScriptedHttpServer server;
    ApiClient client;
};

} // namespace

// The tests share no state: those that need a server build their own Fixture, await a call on a
// facade and then compare the recorded request or the parsed outcome. The functions ending in
// _data supply the rows for the test of the same name.
class TestFacadeRequests : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a raw id with the text expected for it as one path segment.
    void pathSegments_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("plain") << u"direct_alice__bob"_s << u"direct_alice__bob"_s;
        // Left raw, the slash would split the segment, the question mark would begin the query and
        // the hash the fragment.
        QTest::newRow("slash and query") << u"a/b?c#d"_s << u"a%2Fb%3Fc%23d"_s;
        // The percent sign is itself escaped to %25. Otherwise a percent sign in an id could be
        // read as the start of an escape.
        QTest::newRow("percent and space") << u"50% off"_s << u"50%25%20off"_s;
        // Non-ASCII letters are escaped by their UTF-8 bytes: ч is D1 87, а is D0 B0 and т is D1
        // 82, so three letters give six escapes.
        QTest::newRow("cyrillic") << u"чат"_s << u"%D1%87%D0%B0%D1%82"_s;
        // A segment of exactly two dots means the parent directory in a URL path, so here even the
        // dots are escaped. The next row shows that dots within a longer id are left alone.
        QTest::newRow("dot dot") << u".."_s << u"%2E%2E"_s;
        QTest::newRow("dots inside stay") << u"a..b"_s << u"a..b"_s;
    }
    // QTEST looks up the expected value in the row by column name, so only the input is fetched
    // here.
    void pathSegments() {
        QFETCH(QString, id);
        QTEST(ApiPath::segment(id), "segment");
    }

    // Compares the raw bytes of the body, so a change in member order fails as well as a change in
    // content. The empty forwardOf reference must leave no member behind.
    void sendMessageBody() {
        Fixture f;
        const MessagesApi api(&f.client);
        // The quoted ciphertext is itself JSON text. It has to travel as a string, which is why
        // its quotes appear escaped in the expected body instead of as a nested object.
        const MessageReference reply{u"m0"_s, u"bob"_s, u"file"_s, u"{\"fileName\":\"a\"}"_s,
                                     u"2024-01-01T00:00:00.000Z"_s};
        QVERIFY(await(api.sendMessage(u"hi"_s, u"text"_s, u"r1"_s, u"d1"_s, u"alice"_s, u"t"_s,
                                      {.messageId = u"m1"_s,
                                       .sentAt = u"2024-01-02T00:00:00.000Z"_s,
                                       .topicId = u"news"_s,
                                       .replyTo = reply,
                                       .forwardOf = MessageReference{}}))
                    .value);
        QCOMPARE(f.last().target, "/v1/messages");
        QCOMPARE(f.last().body,
                 "{\"roomId\":\"r1\",\"topicId\":\"news\",\"messageId\":\"m1\","
                 "\"senderId\":\"alice\",\"senderDeviceId\":\"d1\",\"ciphertext\":\"hi\","
                 "\"sentAt\":\"2024-01-02T00:00:00.000Z\",\"kind\":\"text\","
                 "\"replyToMessageId\":\"m0\",\"replyToSenderId\":\"bob\",\"replyToKind\":\"file\","
                 "\"replyToCiphertext\":\"{\\\"fileName\\\":\\\"a\\\"}\","
                 "\"replyToSentAt\":\"2024-01-01T00:00:00.000Z\"}"_ba);
    }

    // Optional parts without usable content are left out, not sent empty: the null topicId adds no
    // member, and neither does a reply that has a sender but no messageId.
    void sendMessageDefaults() {
        Fixture f;
        const MessagesApi api(&f.client);
        QVERIFY(await(api.sendMessage(
                          u"x"_s, u"file"_s, u"r"_s, u"d"_s, u"u"_s, u"t"_s,
                          {.topicId = QString(), .replyTo = MessageReference{.senderId = u"b"_s}}))
                    .value);
        const QJsonObject body = QJsonDocument::fromJson(f.last().body).object();
        // QJsonObject::keys() returns the names sorted, so this list is alphabetical and checks
        // which members exist, not their order on the wire.
        QCOMPARE(body.keys(), (QStringList{u"ciphertext"_s, u"kind"_s, u"messageId"_s, u"roomId"_s,
                                           u"senderDeviceId"_s, u"senderId"_s, u"sentAt"_s}));
        // With no id given the client makes one: the prefix, sixteen digits, an underscore and one
        // to four more digits. The pattern is anchored at both ends, so extra text would fail.
        QVERIFY(QRegularExpression(u"^zelkdesktop\\d{16}_\\d{1,4}$"_s)
                    .match(body.value(u"messageId"_s).toString())
                    .hasMatch());
        // The generated time differs on each run, so the test only asks that it parses as an ISO
        // date; fromString() gives an invalid value otherwise.
        QVERIFY(
            QDateTime::fromString(body.value(u"sentAt"_s).toString(), Qt::ISODateWithMs).isValid());
    }

    // One answer serves all the calls: the reaction calls read its list and the edit reads
    // editedAt. It has no message list, so the fetches succeed without messages and only their
    // targets matter.
    void messageRequests() {
        Fixture f(R"({"reactions":[{"emoji":"x","count":1}],"editedAt":"e"})");
        const MessagesApi api(&f.client);
        // A null before adds no query item, and without a limit the default of 100 is sent.
        QVERIFY(await(api.fetchMessages(u"a/b"_s, u"t"_s, {.before = QString()})).value);
        QCOMPARE(f.last().target, "/v1/rooms/a%2Fb/messages?limit=100");
        // The query order is fixed as limit, before, topicId, whatever order the options are
        // written in.
        QVERIFY(await(api.fetchMessages(u"r"_s, u"t"_s,
                                        {.before = u"2024"_s, .limit = 15, .topicId = u"x"_s}))
                    .value);
        QCOMPARE(f.last().target, "/v1/rooms/r/messages?limit=15&before=2024&topicId=x");
        // The offline queue has a default limit of its own, 50 instead of 100.
        QVERIFY(await(api.fetchOfflineMessages(u"t"_s)).value);
        QCOMPARE(f.last().target, "/v1/messages/offline?limit=50");

        QCOMPARE(await(api.editMessage(u"new"_s, u"m 1"_s, u"t"_s)).value->value(u"editedAt"_s),
                 u"e"_s);
        QCOMPARE(f.last().method, "PUT");
        QCOMPARE(f.last().target, "/v1/messages/m%201");
        QCOMPARE(f.last().body, R"({"ciphertext":"new"})"_ba);

        QVERIFY(await(api.ackMessage(u"m1"_s, u"t"_s)).value);
        QCOMPARE(f.last().target, "/v1/messages/m1/ack");
        QCOMPARE(f.last().body, R"({"status":"received"})"_ba);

        // The size of 1 comes from the scripted answer and shows that the reactions list is
        // unwrapped from its object.
        QCOMPARE(await(api.setReaction(u"🔥"_s, u"m1"_s, u"t"_s)).value->size(), 1);
        QCOMPARE(f.last().body, R"({"emoji":"🔥"})"_ba);
        QCOMPARE(await(api.deleteReaction(u"m1"_s, u"t"_s)).value->size(), 1);
        QCOMPARE(f.last().method, "DELETE");
        QCOMPARE(f.last().target, "/v1/messages/m1/reactions");

        // Marking a room read sends no body at all, not even an empty JSON object.
        QVERIFY(await(api.markRoomRead(u"r"_s, u"t"_s)).value);
        QCOMPARE(f.last().target, "/v1/rooms/r/read");
        QCOMPARE(f.last().body, QByteArray());
        QVERIFY(await(api.deleteMessage(u"m1"_s, u"t"_s)).value);
        QCOMPARE(f.last().method, "DELETE");
    }

    // The answer is an empty object throughout, so these calls also show that missing room fields
    // do not fail a request.
    void roomRequests() {
        Fixture f;
        const RoomsApi rooms(&f.client);
        QVERIFY(await(rooms.createDirectRoom({u"bob"_s}, u"t"_s)).value);
        QCOMPARE(f.last().body, R"({"participantUserIds":["bob"]})"_ba);
        QVERIFY(await(rooms.createGroupRoom({u"b"_s, u"c"_s}, u"Т"_s, u"t"_s)).value);
        QCOMPARE(f.last().body, R"({"title":"Т","participantUserIds":["b","c"]})"_ba);
        // The arguments run about, avatar, group id, title, token, which is not the order of the
        // members in the body. All but the avatar are plain strings, so swapped arguments would
        // still compile.
        QVERIFY(await(rooms.updateGroup(u"a"_s, std::nullopt, u"g/1"_s, u"T"_s, u"t"_s)).value);
        QCOMPARE(f.last().target, "/v1/rooms/group/g%2F1");
        QCOMPARE(f.last().body, R"({"title":"T","about":"a"})"_ba);
        // An optional that holds a null string counts as given, so avatarUrl is sent as an empty
        // string. Compare std::nullopt above, which leaves the member out.
        QVERIFY(await(rooms.updateGroup(u"a"_s, QString(), u"g"_s, u"T"_s, u"t"_s)).value);
        QCOMPARE(f.last().body, R"({"title":"T","about":"a","avatarUrl":""})"_ba);
        QVERIFY(await(rooms.addGroupMember(u"g"_s, u"t"_s, u"carol"_s)).value);
        QCOMPARE(f.last().target, "/v1/rooms/group/g/members");
        QCOMPARE(f.last().body, R"({"userId":"carol"})"_ba);
        QVERIFY(await(rooms.removeGroupMember(u"g"_s, u"t"_s, u"c/d"_s)).value);
        QCOMPARE(f.last().target, "/v1/rooms/group/g/members/c%2Fd");
        QVERIFY(await(rooms.joinGroupByInvite(u"g"_s, u"t"_s)).value);
        QCOMPARE(f.last().target, "/v1/rooms/group/g/join");
        // The backslash is escaped to %5C, while the dots stay because they are not the whole
        // segment.
        QVERIFY(await(rooms.openWallRoom(u"t"_s, u"..\\x"_s)).value);
        QCOMPARE(f.last().target, "/v1/rooms/wall/..%5Cx");
        QCOMPARE(f.last().body, QByteArray());
    }

    // The answer carries no total of its own, so the unread count of 1 has to come from the status
    // of its single item.
    void notificationRequests() {
        Fixture f(R"({"notifications":[{"id":1,"status":"unread"}]})");
        const AppNotificationsApi api(&f.client);
        const auto result = await(api.fetch(u"t"_s));
        QCOMPARE(result.value->unreadCount, 1);
        QCOMPARE(f.last().target, "/v1/notifications");
        // Escaped slashes keep the id in one segment, so its dots cannot act as a step up the
        // path.
        QVERIFY(await(api.markRead(u"n/../x"_s, u"t"_s)).value);
        QCOMPARE(f.last().method, "POST");
        QCOMPARE(f.last().target, "/v1/notifications/n%2F..%2Fx/read");
    }

    // Lists are read leniently; a present list of the wrong type fails the call.
    void answersReadLeniently_data() {
        // The counts apply only to rows whose fails column is false. The test returns before
        // reading them otherwise, so their zeros there are placeholders.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("topics");
        QTest::addColumn<bool>("fails");
        // The offline queue leaves a mistyped item out instead of failing.
        QTest::addColumn<bool>("offlineFails");
        QTest::newRow("absent lists") << "{}"_ba << 0 << 0 << false << false;
        QTest::newRow("null lists")
            << R"({"messages":null,"topics":null})"_ba << 0 << 0 << false << false;
        // Of the three messages only the object counts, which gives 1. Of the topics the first
        // counts, the second is incomplete and the third is no object, which also gives 1.
        QTest::newRow("non-objects skipped, incomplete topics dropped")
            << R"({"messages":[1,{"message_id":"a"},[]],
                   "topics":[{"topic_id":1,"title":"A"},{"topicId":"b","title":""},"c"]})"_ba
            << 1 << 1 << false << false;
        QTest::newRow("list of the wrong type")
            << R"({"messages":{},"topics":"x"})"_ba << 0 << 0 << true << true;
        // A number as message_id fails the whole history call, but the offline call drops that
        // item and keeps the one with id "b".
        QTest::newRow("mistyped item")
            << R"({"messages":[{"message_id":1},{"message_id":"b"}],"topics":[]})"_ba << 0 << 0
            << true << false;
    }
    // Feeds the same answer to three calls, since history, offline queue and topics differ in how
    // strictly they read it.
    void answersReadLeniently() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, fails);
        Fixture f(answer);
        const MessagesApi api(&f.client);
        const auto history = await(api.fetchMessages(u"r"_s, u"t"_s));
        const auto offline = await(api.fetchOfflineMessages(u"t"_s));
        const auto topics = await(api.fetchGroupTopics(u"r"_s, u"t"_s));
        QCOMPARE(bool(history.failure<JsonError>()), fails);
        QTEST(bool(offline.failure<JsonError>()), "offlineFails");
        if (offline.value && fails)
            QCOMPARE(offline.value->size(), 1); // the readable item of the two
        // The failed history call has no value to dereference below.
        if (fails)
            return;
        QTEST(int(history.value->size()), "messages");
        QTEST(int(topics.value->size()), "topics");
        // The offline call is not given a room, so the id stays empty when the item names none.
        for (const ChatMessage& m : *offline.value)
            QCOMPARE(m.roomId, QString()); // no room_id in the items
    }

    // A missing object and a mistyped one are treated differently: without "file" the upload
    // yields a default UploadedFile, while an array in its place is a JsonError.
    void singleObjectAnswers() {
        Fixture noFile("{}");
        QCOMPARE(
            *await(
                 MessagesApi(&noFile.client).uploadAttachment("x", u"a"_s, u"text/plain"_s, u"t"_s))
                 .value,
            UploadedFile());
        Fixture badTopic(R"({"topic":"general"})");
        const auto outcome =
            await(MessagesApi(&badTopic.client).createGroupTopic(u"r"_s, u"T"_s, u"t"_s));
        // The message names the offending member, so the text is compared whole.
        QCOMPARE(outcome.failure<JsonError>()->message(), u"Поле \"topic\" должно быть объектом"_s);
        Fixture wrongFile(R"({"file":[1]})");
        QVERIFY(await(MessagesApi(&wrongFile.client)
                          .uploadAttachment("x", u"a"_s, u"text/plain"_s, u"t"_s))
                    .failure<JsonError>());
    }

    // A facade made on the spot may go away while its request is still running.
    void temporaryFacadeOutlivedByItsRequest() {
        // The temporary facade is destroyed at the end of the statement that creates the task,
        // before await() runs. The task may therefore not depend on the facade object, only on the
        // client, which the fixture keeps alive.
        Fixture f(R"({"messages":[{"message_id":"a"}]})");
        QCoro::Task<QList<ChatMessage>> task = MessagesApi(&f.client).fetchMessages(u"r"_s, u"t"_s);
        const auto outcome = await(std::move(task));
        QCOMPARE(outcome.value->size(), 1);
        // The item has no room id, so this value comes from the argument of the call and must have
        // been kept by the task.
        QCOMPARE(outcome.value->first().roomId, u"r"_s);
    }
};

// Starts a QCoreApplication, whose event loop the network code needs, without any GUI. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFacadeRequests)
#include "tst_facaderequests.moc"
