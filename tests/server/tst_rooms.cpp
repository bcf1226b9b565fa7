// Direct rooms, groups, walls, follows, notifications and the contact list.
#include "TwoUserFixture.h"

#include <QTest>

using namespace zelk::test;

// Checks rooms, profiles, follows and notifications through the HTTP interface, mostly by making a
// change as one user and reading the result as another. The fixture's alice and bob are joined by
// carol, who plays the outsider. All tests work on one server and run in declaration order, so
// some build on earlier ones: the direct room opened in the first test is read again later, and
// the group left by groupLifecycle serves the ownership checks. Tests that count messages create a
// room of their own.
class RoomsTest : public QObject, private TwoUserFixture {
    Q_OBJECT

private slots:
    void initTestCase() { m_carol = server.signUp(QStringLiteral("carol")); }

    // Alice names bob, then bob names alice, and both get the same id, so a pair shares one room
    // whoever opens it. Opening it answers 200, even the first time.
    void directRoomIsCreatedOnce() {
        const HttpResult first = http.postJson(
            "/v1/rooms/direct", {{"participantUserIds", QJsonArray{"bob"}}}, alice.token);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.json().value("roomId").toString(), QStringLiteral("direct_alice__bob"));
        QCOMPARE(http.openDirect(bob, "alice"), QStringLiteral("direct_alice__bob"));
        int rows = 0;
        const QJsonArray contacts =
            http.get("/v1/contact-list", alice.token).json().value("contacts").toArray();
        // Counts matching rows by hand, because a lookup that returns one row would not reveal a
        // duplicate.
        for (const QJsonValue& row : contacts)
            rows += row.toObject().value("roomId").toString() == "direct_alice__bob";
        QCOMPARE(rows, 1);
    }

    // Every row is sent with alice's token, which is what makes "alice" in the list mean herself.
    // Carol is a real account, so "two others" is refused for the number of people and not for an
    // unknown one.
    void directRoomRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown user")
            << QByteArray(R"({"participantUserIds":["ghost"]})") << 404 << "user_not_found";
        QTest::newRow("only myself")
            << QByteArray(R"({"participantUserIds":["alice"]})") << 400 << "bad_request";
        QTest::newRow("two others")
            << QByteArray(R"({"participantUserIds":["bob","carol"]})") << 400 << "bad_request";
        QTest::newRow("not a list")
            << QByteArray(R"({"participantUserIds":"bob"})") << 400 << "bad_request";
        QTest::newRow("number in list")
            << QByteArray(R"({"participantUserIds":[1]})") << 400 << "bad_request";
    }

    void directRoomRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        const HttpResult result = http.send("POST", "/v1/rooms/direct", body, alice.token);
        QCOMPARE(result.status, status);
        QCOMPARE(result.json().value("error").toString(), error);
    }

    void groupLifecycle() {
        const HttpResult created = http.postJson(
            "/v1/rooms/group", {{"title", "Походы"}, {"participantUserIds", QJsonArray{"bob"}}},
            alice.token);
        QCOMPARE(created.status, 201);
        const QJsonObject group = created.json();
        const QString room = group.value("roomId").toString();
        QVERIFY(room.startsWith("group_"));
        QCOMPARE(group.value("createdBy").toString(), QStringLiteral("alice"));
        // Only bob was listed in the request: the creator becomes a member without being named.
        QCOMPARE(memberIds(group), QStringList({"alice", "bob"}));

        const HttpResult updated = http.putJson(
            "/v1/rooms/group/" + room,
            {{"title", "Горы"}, {"about", "по выходным"}, {"avatarUrl", "/media/a/b.png"}},
            alice.token);
        QCOMPARE(updated.status, 200);
        QCOMPARE(updated.json().value("title").toString(), QStringLiteral("Горы"));
        QCOMPARE(updated.json().value("avatarUrl").toString(), QStringLiteral("/media/a/b.png"));
        // Without avatarUrl the picture stays.
        http.putJson("/v1/rooms/group/" + room, {{"title", "Горы"}, {"about", ""}}, alice.token);
        const QJsonObject info = http.get("/v1/rooms/group/" + room + "/members", bob.token).json();
        QCOMPARE(info.value("avatarUrl").toString(), QStringLiteral("/media/a/b.png"));
        // An empty about was sent and does overwrite the old text, while the avatarUrl left out of
        // the same request kept its value. Leaving a field out and sending it empty are different
        // things here.
        QCOMPARE(info.value("about").toString(), QString());

        // Joining by invitation needs only the room id.
        const HttpResult joined =
            http.postJson("/v1/rooms/group/" + room + "/join", {}, m_carol.token);
        QCOMPARE(joined.status, 200);
        // Compares the whole object, so any extra field in the answer to a join would fail the
        // test.
        QCOMPARE(joined.json(), QJsonObject({{"roomId", room}, {"title", "Горы"}}));
        // Joining gives carol access to the messages at once. The same request is refused with 403
        // after alice removes her.
        QCOMPARE(http.get("/v1/rooms/" + room + "/messages", m_carol.token).status, 200);
        QCOMPARE(http.postJson("/v1/rooms/group/group_none/join", {}, m_carol.token).status, 404);

        QCOMPARE(
            http.deleteResource("/v1/rooms/group/" + room + "/members/carol", alice.token).status,
            200);
        QCOMPARE(http.get("/v1/rooms/" + room + "/messages", m_carol.token).status, 403);
        // The owner may remove others but not herself. The answer is 400 and not 403, because she
        // does have the right to manage the group.
        QCOMPARE(
            http.deleteResource("/v1/rooms/group/" + room + "/members/alice", alice.token).status,
            400);
        // Set last, so a failure above leaves it empty and the ownership test stops at its own
        // check for that. At this point bob is a member and carol is not.
        m_group = room;
    }

    // In groupLifecycle carol could join knowing just the room id. Once the owner has removed her,
    // the same call is refused, and it takes the owner adding her to bring her back.
    void removedMemberRejoinsOnlyWhenAddedAgain() {
        const QString room = http.createGroup(alice, {bob.userId, m_carol.userId}, "Закрытая");
        const QString path = "/v1/rooms/group/" + room;
        QCOMPARE(http.deleteResource(path + "/members/carol", alice.token).status, 200);
        const HttpResult refused = http.postJson(path + "/join", {}, m_carol.token);
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.json().value("error").toString(), QStringLiteral("forbidden"));
        QCOMPARE(http.get("/v1/rooms/" + room + "/messages", m_carol.token).status, 403);

        QCOMPARE(http.postJson(path + "/members", {{"userId", "carol"}}, alice.token).status, 200);
        // Carol reads the list with her own token, which shows both that she is listed and that
        // she has access again.
        QCOMPARE(memberIds(http.get(path + "/members", m_carol.token).json()),
                 QStringList({"alice", "bob", "carol"}));
    }

    // The requests are well formed and name existing users, so the caller's lack of ownership is
    // what remains to refuse. ROOM stands for the group kept in m_group.
    void onlyTheOwnerManagesAGroup_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("update") << QByteArray("PUT") << "/v1/rooms/group/ROOM"
                                << QByteArray(R"({"title":"Моё"})");
        QTest::newRow("add member") << QByteArray("POST") << "/v1/rooms/group/ROOM/members"
                                    << QByteArray(R"({"userId":"carol"})");
        QTest::newRow("remove member")
            << QByteArray("DELETE") << "/v1/rooms/group/ROOM/members/alice" << QByteArray();
    }

    void onlyTheOwnerManagesAGroup() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QVERIFY(!m_group.isEmpty());
        // Bob belongs to the group but did not create it, so 403 here shows that membership alone
        // is not enough.
        const HttpResult result = http.send(method, path.replace("ROOM", m_group), body, bob.token);
        QCOMPARE(result.status, 403);
        QCOMPARE(result.json().value("error").toString(), QStringLiteral("forbidden"));
    }

    void topicsOfAGroup() {
        const QString room = http.createGroup(alice, {"bob"}, "С темами");
        const HttpResult created =
            http.postJson("/v1/rooms/" + room + "/topics", {{"title", "Билеты"}}, bob.token);
        QCOMPARE(created.status, 201);
        const QString topicId =
            created.json().value("topic").toObject().value("topicId").toString();
        const QJsonArray topics =
            http.get("/v1/rooms/" + room + "/topics", alice.token).json().value("topics").toArray();
        // One topic was created but two are listed: a group already has the topic "general", and
        // it comes first.
        QCOMPARE(topics.size(), 2);
        QCOMPARE(topics[0].toObject().value("topicId").toString(), QStringLiteral("general"));
        QCOMPARE(topics[1].toObject().value("topicId").toString(), topicId);
        QCOMPARE(topics[1].toObject().value("title").toString(), QStringLiteral("Билеты"));
        // A title of spaces counts as empty. Bob may create topics, so the 400 is about the title,
        // while carol's valid title below gets 403 because she is not in the group.
        QCOMPARE(
            http.postJson("/v1/rooms/" + room + "/topics", {{"title", "  "}}, bob.token).status,
            400);
        QCOMPARE(http.postJson("/v1/rooms/" + room + "/topics", {{"title", "Чужая"}}, m_carol.token)
                     .status,
                 403);
    }

    // Follows the counters of one group through four messages. The explicit sentAt values, one
    // minute apart, fix which message is the last one.
    void contactListCountsUnreadUntilRead() {
        const QString room = http.createGroup(alice, {"bob", "carol"}, "Счётчики");
        http.sendMessage(bob, room, "unread-1", "раз", {{"sentAt", "2026-04-01T10:00:00.000Z"}});
        http.sendMessage(m_carol, room, "unread-2", "два",
                         {{"sentAt", "2026-04-01T10:01:00.000Z"}});
        http.sendMessage(alice, room, "unread-3",
                         "{\"fileName\":\"a.png\",\"mimeType\":\"image/png\",\"sizeBytes\":3}",
                         {{"sentAt", "2026-04-01T10:02:00.000Z"}, {"kind", "file"}});

        QJsonObject row = http.contact(alice, room);
        QCOMPARE(row.value("kind").toString(), QStringLiteral("group"));
        QCOMPARE(row.value("label").toString(), QStringLiteral("Счётчики"));
        // Of the three messages alice wrote unread-3 herself, which leaves two. Sending it did not
        // mark the earlier ones as read. Bob also gets two, from carol and alice.
        QCOMPARE(row.value("unreadCount"), QJsonValue(2));
        QCOMPARE(row.value("lastMessageSenderId").toString(), QStringLiteral("alice"));
        QCOMPARE(row.value("lastMessageAt").toString(), QStringLiteral("2026-04-01T10:02:00.000Z"));
        // The contact row carries the raw JSON of a file message, unlike a wall notification,
        // which replaces it with a readable word.
        QVERIFY(row.value("lastMessagePreview").toString().startsWith("{\"fileName\""));
        QCOMPARE(row.value("lastMessageDeliveryStatus").toString(), QStringLiteral("sent"));
        QCOMPARE(row.value("members").toArray().size(), 3);
        QCOMPARE(http.contact(bob, room).value("unreadCount"), QJsonValue(2));

        QCOMPARE(http.postJson("/v1/rooms/" + room + "/read", {}, bob.token).status, 200);
        QCOMPARE(http.contact(bob, room).value("unreadCount"), QJsonValue(0));
        // Reading is kept per member: bob drops to 0 while alice stays at 2. His reading alone
        // turns the status of alice's message from sent to displayed, although carol has not read
        // it.
        QCOMPARE(http.contact(alice, room).value("unreadCount"), QJsonValue(2));
        QCOMPARE(http.contact(alice, room).value("lastMessageDeliveryStatus").toString(),
                 QStringLiteral("displayed"));
        http.sendMessage(m_carol, room, "unread-4", "три",
                         {{"sentAt", "2026-04-01T10:03:00.000Z"}});
        // Bob's count starts again from the moment he read, so just unread-4 is new to him.
        QCOMPARE(http.contact(bob, room).value("unreadCount"), QJsonValue(1));
    }

    // Needs the direct room from directRoomIsCreatedOnce. The same room has a different label for
    // each side: alice sees bob's new display name, and bob sees "alice".
    void directRowsNameTheOtherPerson() {
        http.putJson("/v1/profile", {{"displayName", "Боб Бобров"}, {"about", "пишу код"}},
                     bob.token);
        const QJsonObject row = http.contact(alice, "direct_alice__bob");
        QCOMPARE(row.value("kind").toString(), QStringLiteral("direct"));
        QCOMPARE(row.value("label").toString(), QStringLiteral("Боб Бобров"));
        QCOMPARE(row.value("userId").toString(), QStringLiteral("bob"));
        QCOMPARE(row.value("about").toString(), QStringLiteral("пишу код"));
        QCOMPARE(http.contact(bob, "direct_alice__bob").value("label").toString(),
                 QStringLiteral("alice"));
    }

    void profilesAndFollows() {
        const HttpResult own = http.get("/v1/profile", m_carol.token);
        QCOMPARE(own.status, 200);
        QCOMPARE(own.json().value("profile").toObject().value("userId").toString(),
                 QStringLiteral("carol"));
        // A number where text is expected is refused, as in the profile rows of the robustness
        // test.
        QCOMPARE(http.putJson("/v1/profile", {{"city", 5}}, m_carol.token).status, 400);

        QCOMPARE(http.postJson("/v1/profile/bob/follow", {}, m_carol.token).status, 200);
        http.postJson("/v1/profile/bob/follow", {}, m_carol.token); // twice counts once
        const HttpResult wall = http.postJson("/v1/rooms/wall/bob", {}, m_carol.token);
        QCOMPARE(wall.status, 200);
        QCOMPARE(wall.json().value("roomId").toString(), QStringLiteral("wall_bob"));
        QCOMPARE(wall.json().value("canPost").toBool(), false);
        const QJsonObject profile = wall.json().value("profile").toObject();
        // Carol's two calls give one follower. The exact count also relies on no earlier test
        // having followed bob.
        QCOMPARE(profile.value("followersCount"), QJsonValue(1));
        QCOMPARE(profile.value("isFollowing"), QJsonValue(true));
        // The same wall answers differently by caller: its owner may post, while carol, though a
        // follower, may not.
        QCOMPARE(
            http.postJson("/v1/rooms/wall/bob", {}, bob.token).json().value("canPost").toBool(),
            true);
        QCOMPARE(http.postJson("/v1/rooms/wall/ghost", {}, m_carol.token)
                     .json()
                     .value("error")
                     .toString(),
                 QStringLiteral("user_not_found"));
        QCOMPARE(http.postJson("/v1/profile/ghost/follow", {}, m_carol.token).status, 404);

        // The followed wall and the own wall are in the contact list.
        QCOMPARE(http.contact(m_carol, "wall_bob").value("ownerUserId").toString(),
                 QStringLiteral("bob"));
        QCOMPARE(http.contact(m_carol, "wall_carol").value("kind").toString(),
                 QStringLiteral("wall"));
        QCOMPARE(http.deleteResource("/v1/profile/bob/follow", m_carol.token).status, 200);
        // An empty object means that the contact list has no row for the room, so unfollowing took
        // bob's wall off it.
        QVERIFY(http.contact(m_carol, "wall_bob").isEmpty());
    }

    // Bob follows before the posts are made, since the test expects one notification for each of
    // the two posts. Carol does not follow alice and serves as the counterexample.
    void wallPostNotifiesFollowers() {
        http.postJson("/v1/profile/alice/follow", {}, bob.token);
        QCOMPARE(http.sendMessage(alice, "wall_alice", "post-1", "Новый пост").status, 201);
        http.sendMessage(alice, "wall_alice", "post-2",
                         R"({"fileName":"a.jpg","mimeType":"image/jpeg","sizeBytes":1})",
                         {{"kind", "file"}, {"sentAt", "2026-01-01T10:05:00.000Z"}});

        // Anyone signed in reads and reacts to a wall.
        QCOMPARE(http.history(m_carol, "wall_alice").size(), 2);
        QCOMPARE(
            http.postJson("/v1/messages/post-1/reactions", {{"emoji", "❤️"}}, m_carol.token)
                .status,
            200);

        const QJsonObject list = http.get("/v1/notifications", bob.token).json();
        QCOMPARE(list.value("unreadCount"), QJsonValue(2));
        // The newest comes first, so index 0 is the file post-2 and index 1 the text post-1. A
        // file has no text to quote, so its preview is a fixed word.
        const QJsonObject latest = list.value("notifications").toArray()[0].toObject();
        QCOMPARE(latest.value("type").toString(), QStringLiteral("wall_post"));
        QCOMPARE(latest.value("actor_user_id").toString(), QStringLiteral("alice"));
        QCOMPARE(latest.value("status").toString(), QStringLiteral("unread"));
        QCOMPARE(latest.value("payload").toObject().value("preview").toString(),
                 QStringLiteral("Вложение"));
        const QJsonObject older = list.value("notifications").toArray()[1].toObject();
        QCOMPARE(older.value("payload").toObject().value("preview").toString(),
                 QStringLiteral("Новый пост"));
        // Reading the wall and reacting to a post did not make carol a follower, so nothing was
        // sent to her.
        QCOMPARE(http.get("/v1/notifications", m_carol.token).json().value("unreadCount"),
                 QJsonValue(0));

        const QString id = latest.value("id").toString();
        // Someone else's notification is answered like one that does not exist, so carol does not
        // learn that the id is real. Bob then reads it, and his count goes from 2 to 1.
        QCOMPARE(http.postJson("/v1/notifications/" + id + "/read", {}, m_carol.token).status, 404);
        QCOMPARE(http.postJson("/v1/notifications/" + id + "/read", {}, bob.token).status, 200);
        QCOMPARE(http.get("/v1/notifications", bob.token).json().value("unreadCount"),
                 QJsonValue(1));
    }

private:
    // Keeps the order of the answer, so comparing with a QStringList checks the order of members
    // as well as who they are. An answer without members gives an empty list.
    static QStringList memberIds(const QJsonObject& group) {
        QStringList ids;
        for (const QJsonValue& member : group.value("members").toArray())
            ids.append(member.toObject().value("userId").toString());
        return ids;
    }

    TestUser m_carol;
    // The group created by groupLifecycle, owned by alice with bob as a member.
    QString m_group;
};

QTEST_GUILESS_MAIN(RoomsTest)
#include "tst_rooms.moc"
