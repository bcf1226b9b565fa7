// Messages over REST: sending, history, edits, reactions, offline queue and delivery status.
#include "TwoUserFixture.h"

#include <QTest>

using namespace zelk::test;

// The fixture supplies the server, the client and the users alice and bob, which the tests use
// unqualified; QObject has to stay the first base for moc. The slots run in declaration order
// against one server, so messages pile up: tests sharing m_direct keep apart by message id, and
// those that compare whole pages open a room of their own. sendIsRefused needs the message
// "idem-1" left by sendIsIdempotentByMessageId.
class MessagesTest : public QObject, private TwoUserFixture {
    Q_OBJECT

private slots:
    // Carol is signed up here but joins neither m_direct nor m_group, which makes her the outsider
    // in the refusal tests. The topic is created with bob's token although alice made the group,
    // so this also shows that another member may add one.
    void initTestCase() {
        m_carol = server.signUp(QStringLiteral("carol"));
        m_direct = http.openDirect(alice, bob.userId);
        m_group = http.createGroup(alice, {bob.userId});
        m_topic = http.postJson(QStringLiteral("/v1/rooms/") + m_group + QStringLiteral("/topics"),
                                {{"title", "Релизы"}}, bob.token)
                      .json()
                      .value("topic")
                      .toObject()
                      .value("topicId")
                      .toString();
        // A missing step in the JSON chain above yields an empty string instead of an error, so a
        // failed request is noticed here.
        QVERIFY(!m_topic.isEmpty());
    }

    void sendIsIdempotentByMessageId() {
        const HttpResult first = http.sendMessage(alice, m_direct, "idem-1", "первое");
        QCOMPARE(first.status, 201);
        QCOMPARE(first.json().value("message").toObject().value("ciphertext").toString(),
                 QStringLiteral("первое"));
        // The same id with another text stands for a client's retry. It must get 200 instead of
        // 201 and the stored text, not the new one.
        const HttpResult again = http.sendMessage(alice, m_direct, "idem-1", "повтор");
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().value("message").toObject().value("ciphertext").toString(),
                 QStringLiteral("первое"));
        // Adds 1 for a match and 0 otherwise. Reading as bob checks that the recipient does not
        // see the retry as a second message.
        int copies = 0;
        for (const QJsonValue& item : http.history(bob, m_direct))
            copies += item.toObject().value("message_id").toString() == QLatin1String("idem-1");
        QCOMPARE(copies, 1);
    }

    // Sender is a user's name, room is either the alias "direct" or "group" or a literal room id,
    // and extra holds the fields that spoil an otherwise acceptable message.
    void sendIsRefused_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        // The token is still alice's; just the body names bob, so the server must compare the two.
        QTest::newRow("claims another sender")
            << "alice"
            << "direct" << QJsonObject{{"senderId", "bob"}} << 403 << "forbidden";
        QTest::newRow("claims another device")
            << "alice"
            << "direct" << QJsonObject{{"senderDeviceId", "dev_x"}} << 403 << "forbidden";
        QTest::newRow("not a member") << "carol"
                                      << "direct" << QJsonObject{} << 403 << "forbidden";
        QTest::newRow("someone else's wall") << "bob"
                                             << "wall_alice" << QJsonObject{} << 403 << "forbidden";
        QTest::newRow("unknown room")
            << "alice"
            << "group_missing" << QJsonObject{} << 404 << "room_not_found";
        QTest::newRow("deleted kind")
            << "alice"
            << "direct" << QJsonObject{{"kind", "deleted"}} << 400 << "bad_request";
        QTest::newRow("number text")
            << "alice"
            << "direct" << QJsonObject{{"ciphertext", 5}} << 400 << "bad_request";
        // The same made-up topic id gives 400 in a direct room, which takes no topics, but 404 in
        // the group of the next row, where the topic is looked up.
        QTest::newRow("topic in direct room")
            << "alice"
            << "direct" << QJsonObject{{"topicId", "t1"}} << 400 << "bad_request";
        QTest::newRow("unknown topic")
            << "alice"
            << "group" << QJsonObject{{"topicId", "t1"}} << 404 << "topic_not_found";
        // "idem-1" already exists in the direct room. Alice can read it there, so she is told that
        // the id is taken, and the retry rule does not reach across rooms.
        QTest::newRow("id used in another room")
            << "alice"
            << "group" << QJsonObject{{"messageId", "idem-1"}} << 409 << "message_id_taken";
        // Carol cannot read the room that holds "idem-1". She gets a plain "forbidden" where alice
        // got "message_id_taken", so the answer does not tell her that the id is in use.
        QTest::newRow("id used in a room one cannot see")
            << "carol"
            << "wall_carol" << QJsonObject{{"messageId", "idem-1"}} << 403 << "forbidden";
    }

    void sendIsRefused() {
        QFETCH(QString, sender);
        QFETCH(QString, room);
        QFETCH(QJsonObject, extra);
        QFETCH(int, status);
        QFETCH(QString, error);
        const QString roomId = room == "direct" ? m_direct : room == "group" ? m_group : room;
        // Complete without the extra fields, so a refusal can be put down to the row's own change.
        // The counter gives each row a fresh id such as "refused-1"; a repeated id could be taken
        // for a retry.
        QJsonObject body{{"roomId", roomId},
                         {"messageId", "refused-" + QString::number(++m_counter)},
                         {"senderId", user(sender).userId},
                         {"senderDeviceId", user(sender).deviceId},
                         {"ciphertext", "x"},
                         {"sentAt", "2026-01-01T10:00:00.000Z"},
                         {"kind", "text"}};
        // Insert replaces a key that is already there: for the first row senderId changes from
        // alice's id to "bob".
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body.insert(it.key(), it.value());
        const HttpResult result = http.postJson("/v1/messages", body, user(sender).token);
        QCOMPARE(result.status, status);
        QCOMPARE(result.json().value("error").toString(), error);
    }

    void historyPagesByTimeOldestFirst() {
        // A room of its own, because the exact pages below would not hold with other tests'
        // messages in it.
        const QString room = http.createGroup(alice, {bob.userId}, "История");
        // Stored out of order: the page order comes from sentAt.
        for (int minute : {3, 1, 5, 2, 4}) {
            const QString at = QStringLiteral("2026-02-01T10:0%1:00.000Z").arg(minute);
            QCOMPARE(http.sendMessage(alice, room, "page-" + QString::number(minute),
                                      "m" + QString::number(minute), {{"sentAt", at}})
                         .status,
                     201);
        }
        const auto ids = [](const QJsonArray& page) {
            QStringList list;
            for (const QJsonValue& item : page)
                list.append(item.toObject().value("message_id").toString());
            return list;
        };
        // The limit picks the newest messages, but the page lists them oldest first: of minutes 1
        // to 5 it holds 4 and then 5.
        QCOMPARE(ids(http.history(bob, room, "?limit=2")), QStringList({"page-4", "page-5"}));
        // The time in "before" is excluded, so 10:04 leaves minutes 1 to 3, of which the newest
        // two are 2 and 3.
        QCOMPARE(ids(http.history(bob, room, "?limit=2&before=2026-02-01T10:04:00.000Z")),
                 QStringList({"page-2", "page-3"}));
        // Nothing is older than the first message, and the end of the history is an empty page,
        // not an error.
        QCOMPARE(ids(http.history(bob, room, "?limit=15&before=2026-02-01T10:01:00.000Z")),
                 QStringList());
        QCOMPARE(http.get("/v1/rooms/" + room + "/messages?limit=ten", bob.token).status, 400);
    }

    // Because "before" excludes its own time, messages sharing one sent_at across a page border
    // would be skipped. The server may therefore store a time other than the one sent, and the
    // test requires that paging finds all seven messages and that history shows the times given in
    // the answers.
    void pagingReachesEveryMessageSentInTheSameMillisecond() {
        const QString room = http.createGroup(alice, {bob.userId}, "Одновременно");
        // Six senders in one millisecond, and a message in the next one that a moved time meets.
        QMap<QString, QString> answeredAt;
        // "tie-next" goes first and takes 10:00:00.001, so a message moved on from 10:00:00.000 by
        // one millisecond runs into a time already in use.
        QStringList sends{"tie-next"};
        for (int i = 0; i < 6; ++i)
            sends.append("tie-" + QString::number(i));
        for (qsizetype i = 0; i < sends.size(); ++i) {
            const QString& id = sends[i];
            const QString at = i == 0 ? QStringLiteral("2026-04-01T10:00:00.001Z")
                                      : QStringLiteral("2026-04-01T10:00:00.000Z");
            const HttpResult sent =
                http.sendMessage(i % 2 ? bob : alice, room, id, id, {{"sentAt", at}});
            QCOMPARE(sent.status, 201);
            // Keeps the time the server answered, which may differ from the one requested.
            answeredAt.insert(id,
                              sent.json().value("message").toObject().value("sent_at").toString());
        }

        QStringList paged;
        QString before;
        // Seven messages at two a page need four pages, and a fifth empty one ends the loop. The
        // bound of ten keeps the test from running on if the cursor fails to move.
        for (int page = 0; page < 10; ++page) {
            const QJsonArray items = http.history(
                bob, room, "?limit=2" + (before.isEmpty() ? QString() : "&before=" + before));
            if (items.isEmpty())
                break;
            for (const QJsonValue& item : items) {
                const QJsonObject message = item.toObject();
                const QString id = message.value("message_id").toString();
                paged.append(id);
                QCOMPARE(message.value("sent_at").toString(), answeredAt.value(id));
            }
            // Pages run oldest first, so the first item has the earliest time and the next page
            // continues before it.
            before = items.first().toObject().value("sent_at").toString();
        }
        // Sorting leaves the order out of the comparison, but a message that is missing or listed
        // twice still makes the lists differ.
        paged.sort();
        sends.sort();
        QCOMPARE(paged, sends);
    }

    void historyItemsCarryTheRestForm() {
        const QString room = http.createGroup(alice, {bob.userId}, "Ответы");
        http.sendMessage(alice, room, "form-1", "вопрос");
        // Requests use camelCase names and history answers in snake_case. The sentAt of 10:01 must
        // be the latest in the room, since the reply is picked below as the last item.
        http.sendMessage(bob, room, "form-2", "ответ",
                         {{"replyToMessageId", "form-1"},
                          {"replyToSenderId", "alice"},
                          {"replyToKind", "text"},
                          {"replyToCiphertext", "вопрос"},
                          {"replyToSentAt", "2026-01-01T10:00:00.000Z"},
                          {"sentAt", "2026-01-01T10:01:00.000Z"}});
        const QJsonObject reply = http.history(alice, room).last().toObject();
        QCOMPARE(reply.value("message_id").toString(), QStringLiteral("form-2"));
        QCOMPARE(reply.value("sender_id").toString(), QStringLiteral("bob"));
        QCOMPARE(reply.value("sender_device_id").toString(), bob.deviceId);
        QCOMPARE(reply.value("kind").toString(), QStringLiteral("text"));
        QCOMPARE(reply.value("delivery_status").toString(), QStringLiteral("sent"));
        QCOMPARE(reply.value("sent_at").toString(), QStringLiteral("2026-01-01T10:01:00.000Z"));
        QCOMPARE(reply.value("reply_to_message_id").toString(), QStringLiteral("form-1"));
        QCOMPARE(reply.value("reply_to_ciphertext").toString(), QStringLiteral("вопрос"));
        QVERIFY(reply.value("reactions").isArray());
        // Fields that do not apply must be absent, not present with a null value.
        QVERIFY(!reply.contains("forward_of_message_id"));
        QVERIFY(!reply.contains("edited_at"));
    }

    // TOPIC is a placeholder: the rows are built before the test body creates the topic, so its id
    // is not known yet. The "general" row expects the message sent without a topic as well as the
    // one that names "general".
    void historyFiltersByTopic_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("general") << "&topicId=general"
                                 << QStringList{"topic-none", "topic-general"};
        QTest::newRow("topic") << "&topicId=TOPIC" << QStringList{"topic-own"};
        QTest::newRow("all") << "" << QStringList{"topic-none", "topic-general", "topic-own"};
    }

    void historyFiltersByTopic() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        // The body runs once per row, but the room is filled on the first run only. Without the
        // flag later rows would create another room and send the same message ids to it.
        if (!m_topicRoomFilled) {
            m_topicRoom = http.createGroup(alice, {bob.userId}, "Темы");
            m_topicRoomTopic = http.postJson("/v1/rooms/" + m_topicRoom + "/topics",
                                             {{"title", "Отдельная"}}, alice.token)
                                   .json()
                                   .value("topic")
                                   .toObject()
                                   .value("topicId")
                                   .toString();
            // The times one second apart fix the order in which the expected lists name the
            // messages.
            http.sendMessage(alice, m_topicRoom, "topic-none", "a",
                             {{"sentAt", "2026-01-01T10:00:01.000Z"}});
            http.sendMessage(alice, m_topicRoom, "topic-general", "b",
                             {{"topicId", "general"}, {"sentAt", "2026-01-01T10:00:02.000Z"}});
            http.sendMessage(
                bob, m_topicRoom, "topic-own", "c",
                {{"topicId", m_topicRoomTopic}, {"sentAt", "2026-01-01T10:00:03.000Z"}});
            m_topicRoomFilled = true;
        }
        QStringList ids;
        // The first row asks for topicId=general, the second gets the real topic id, and the empty
        // query asks for the whole room.
        const QJsonArray page = http.history(
            bob, m_topicRoom, "?limit=100" + QString(query).replace("TOPIC", m_topicRoomTopic));
        for (const QJsonValue& item : page)
            ids.append(item.toObject().value("message_id").toString());
        QCOMPARE(ids, expected);
    }

    void readingNeedsMembership_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("history") << "/v1/rooms/ROOM/messages";
        QTest::newRow("topics") << "/v1/rooms/ROOM/topics";
        QTest::newRow("group info") << "/v1/rooms/group/ROOM/members";
    }

    // Carol's token is valid and the room exists, so the answer is 403 and not 401 or 404.
    void readingNeedsMembership() {
        QFETCH(QString, path);
        const HttpResult result = http.get(path.replace("ROOM", m_group), m_carol.token);
        QCOMPARE(result.status, 403);
        QCOMPARE(result.json().value("error").toString(), QStringLiteral("forbidden"));
    }

    // Bob is a member who can read the message, so his attempts get 403. An outsider gets 404
    // instead, as messagesOneCannotReadLookMissing checks.
    void onlyTheSenderEditsAndDeletes() {
        http.sendMessage(alice, m_direct, "own-1", "до правки");
        QCOMPARE(http.putJson("/v1/messages/own-1", {{"ciphertext", "чужая"}}, bob.token).status,
                 403);
        QCOMPARE(http.deleteResource("/v1/messages/own-1", bob.token).status, 403);
        QCOMPARE(http.putJson("/v1/messages/missing", {{"ciphertext", "x"}}, alice.token).status,
                 404);
        QCOMPARE(http.putJson("/v1/messages/own-1", {{"ciphertext", 3}}, alice.token).status, 400);

        const HttpResult edited =
            http.putJson("/v1/messages/own-1", {{"ciphertext", "после правки"}}, alice.token);
        QCOMPARE(edited.status, 200);
        const QString editedAt = edited.json().value("editedAt").toString();
        QVERIFY(QDateTime::fromString(editedAt, Qt::ISODateWithMs).isValid());
        // Reading as bob shows that the edit reached the other member, with the same time that the
        // editor was given.
        QJsonObject item = find(http.history(bob, m_direct), "own-1");
        QCOMPARE(item.value("ciphertext").toString(), QStringLiteral("после правки"));
        QCOMPARE(item.value("edited_at").toString(), editedAt);

        // The reaction is there so that the deletion has something to clear.
        http.postJson("/v1/messages/own-1/reactions", {{"emoji", "👍"}}, bob.token);
        QCOMPARE(http.deleteResource("/v1/messages/own-1", alice.token).status, 200);
        // A deleted message stays in the history as an entry of kind "deleted" with no text and no
        // reactions. Checking the kind first matters, because the empty object that find gives for
        // a missing message would satisfy the two checks after it.
        item = find(http.history(bob, m_direct), "own-1");
        QCOMPARE(item.value("kind").toString(), QStringLiteral("deleted"));
        QCOMPARE(item.value("ciphertext").toString(), QString());
        QCOMPARE(item.value("reactions").toArray().size(), 0);
        // The sender is right and the entry still exists, so the refusal is a conflict, 409,
        // rather than 403 or 404.
        QCOMPARE(
            http.putJson("/v1/messages/own-1", {{"ciphertext", "воскрес"}}, alice.token).status,
            409);
    }

    void messagesOneCannotReadLookMissing_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("edit") << QByteArray("PUT") << "" << QByteArray(R"({"ciphertext":"x"})");
        QTest::newRow("delete") << QByteArray("DELETE") << "" << QByteArray();
        QTest::newRow("react") << QByteArray("POST") << "/reactions"
                               << QByteArray(R"({"emoji":"👍"})");
        QTest::newRow("take back reaction") << QByteArray("DELETE") << "/reactions" << QByteArray();
        QTest::newRow("acknowledge")
            << QByteArray("POST") << "/ack" << QByteArray(R"({"status":"received"})");
    }

    void messagesOneCannotReadLookMissing() {
        QFETCH(QByteArray, method);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, body);
        // Sent again for every row; from the second row on it is a retry of the same id and adds
        // nothing.
        http.sendMessage(alice, m_direct, "hidden-1", "не для Кэрол");
        const auto answer = [&](const QString& messageId) {
            return http.send(method, "/v1/messages/" + messageId + suffix, body, m_carol.token);
        };
        const HttpResult hidden = answer("hidden-1");
        QCOMPARE(hidden.status, 404);
        QCOMPARE(hidden.json().value("error").toString(), QStringLiteral("message_not_found"));
        // Comparing whole bodies makes sure that no detail of the answer tells a hidden message
        // from one that never existed.
        QCOMPARE(hidden.body, answer("never-sent").body);
    }

    // Alice reacts twice with different emoji and the second replaces the first. Bob already chose
    // the same one, so a single entry with a count of 2 remains and no heart.
    void reactionsAreOnePerUser() {
        http.sendMessage(alice, m_direct, "react-1", "реагируйте");
        const QString path = "/v1/messages/react-1/reactions";
        http.postJson(path, {{"emoji", "👍"}}, bob.token);
        http.postJson(path, {{"emoji", "❤️"}}, alice.token);
        const QJsonArray replaced =
            http.postJson(path, {{"emoji", "👍"}}, alice.token).json().value("reactions").toArray();
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced[0].toObject(),
                 QJsonObject({{"emoji", "👍"}, {"count", 2}, {"reactedByMe", true}}));

        // Taking back alice's reaction leaves bob's: the count falls from 2 to 1 and reactedByMe
        // turns false for her. Bob's own view below still says true, since the field depends on
        // who asks.
        const QJsonArray afterDelete =
            http.deleteResource(path, alice.token).json().value("reactions").toArray();
        QCOMPARE(afterDelete[0].toObject(),
                 QJsonObject({{"emoji", "👍"}, {"count", 1}, {"reactedByMe", false}}));
        const QJsonObject seenByBob = find(http.history(bob, m_direct), "react-1");
        QCOMPARE(seenByBob.value("reactions").toArray()[0].toObject().value("reactedByMe").toBool(),
                 true);

        QCOMPARE(http.postJson(path, {{"emoji", ""}}, bob.token).status, 400);
    }

    void offlineQueueIsPerDevice() {
        // A second sign-in gives the same user another device, which must keep a queue of its own.
        const TestUser bobLaptop = server.signIn(bob.userId);
        const QString room = http.openDirect(bob, m_carol.userId);
        http.sendMessage(m_carol, room, "queued-1", "ты тут?",
                         {{"sentAt", "2026-03-01T09:00:00.000Z"}});
        http.sendMessage(m_carol, room, "queued-2", "ау", {{"sentAt", "2026-03-01T09:01:00.000Z"}});

        const auto queue = [this](const TestUser& device) {
            QStringList ids;
            const QJsonArray items = http.get("/v1/messages/offline?limit=50", device.token)
                                         .json()
                                         .value("messages")
                                         .toArray();
            for (const QJsonValue& item : items) {
                // Earlier tests sent bob messages in other rooms that may still be queued, so only
                // this room is compared.
                if (item.toObject().value("room_id").toString() !=
                    QLatin1String("direct_bob__carol"))
                    continue;
                ids.append(item.toObject().value("message_id").toString());
            }
            return ids;
        };
        QCOMPARE(queue(bob), QStringList({"queued-1", "queued-2"}));
        // The sender does not get her own messages queued.
        QCOMPARE(queue(m_carol), QStringList());

        QCOMPARE(
            http.postJson("/v1/messages/queued-1/ack", {{"status", "received"}}, bob.token).status,
            200);
        // The acknowledgement empties the entry for the device that sent it, and the laptop still
        // has both messages to fetch.
        QCOMPARE(queue(bob), QStringList({"queued-2"}));
        QCOMPARE(queue(bobLaptop), QStringList({"queued-1", "queued-2"}));
        // One device's acknowledgement is enough for the sender to see "received", even though the
        // laptop has not fetched the message.
        QCOMPARE(find(http.history(m_carol, room), "queued-1").value("delivery_status").toString(),
                 QStringLiteral("received"));
        QCOMPARE(http.postJson("/v1/messages/queued-1/ack", {{"status", "lost"}}, bob.token).status,
                 400);
    }

    // Walks the status from "sent" to "displayed" and then tries to lower it. The status is read
    // from alice's history after every step, because she is the sender it is meant for.
    void deliveryStatusOnlyRises() {
        const QString room = http.openDirect(alice, m_carol.userId);
        http.sendMessage(alice, room, "status-1", "прочитаешь?");
        const auto status = [&] {
            return find(http.history(alice, room), "status-1").value("delivery_status").toString();
        };
        QCOMPARE(status(), QStringLiteral("sent"));
        // The sender's own acknowledgement changes nothing.
        http.postJson("/v1/messages/status-1/ack", {{"status", "displayed"}}, alice.token);
        QCOMPARE(status(), QStringLiteral("sent"));
        // Marking the room as read raises its message straight to "displayed" without an
        // acknowledgement for that message.
        QCOMPARE(http.postJson("/v1/rooms/" + room + "/read", {}, m_carol.token).status, 200);
        QCOMPARE(status(), QStringLiteral("displayed"));
        // A late "received" from the recipient must not bring the status down again.
        http.postJson("/v1/messages/status-1/ack", {{"status", "received"}}, m_carol.token);
        QCOMPARE(status(), QStringLiteral("displayed"));
    }

    void idsWithSlashesAndSpacesStayOneSegment() {
        const QString id = QStringLiteral("odd/id with space");
        QCOMPARE(http.sendMessage(alice, m_direct, id, "странный id").status, 201);
        // The id must be encoded before it goes into a path; a bare slash would split it into two
        // segments and the request would match another route or none.
        const QString path = "/v1/messages/" + ServerTestClient::segment(id);
        QCOMPARE(http.putJson(path, {{"ciphertext", "правка"}}, alice.token).status, 200);
        QCOMPARE(http.postJson(path + "/reactions", {{"emoji", "🔥"}}, bob.token).status, 200);
        QCOMPARE(find(http.history(bob, m_direct), id).value("ciphertext").toString(),
                 QStringLiteral("правка"));
        // The error code shows that the request reached the room lookup with the odd id and was
        // not turned away as an unknown path.
        QCOMPARE(http.get("/v1/rooms/" + ServerTestClient::segment("no/such room") + "/messages",
                          bob.token)
                     .json()
                     .value("error")
                     .toString(),
                 QStringLiteral("room_not_found"));
    }

private:
    // Any name other than "alice" or "bob" gives carol, so a misspelt name in a data row does not
    // fail here.
    const TestUser& user(const QString& name) const {
        return name == "alice" ? alice : name == "bob" ? bob : m_carol;
    }

    // Gives an empty object when the message is not in the page. Its fields read as empty strings,
    // so comparisons with a real value then fail.
    static QJsonObject find(const QJsonArray& items, const QString& messageId) {
        for (const QJsonValue& item : items) {
            if (item.toObject().value("message_id").toString() == messageId)
                return item.toObject();
        }
        return {};
    }

    TestUser m_carol;
    QString m_direct, m_group, m_topic;
    // Filled by the first row of historyFiltersByTopic and kept for the later ones, because the
    // rows share this test object.
    QString m_topicRoom, m_topicRoomTopic;
    bool m_topicRoomFilled = false;
    // Never reset, so the ids built from it stay unique across the rows of sendIsRefused.
    int m_counter = 0;
};

QTEST_GUILESS_MAIN(MessagesTest)
#include "tst_messages.moc"
