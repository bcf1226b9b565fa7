// Group, topic, profile, opened-room, upload and notification records: defaults, lenient
// lists and the members whose wrong type fails the read.
#include "JsonText.h"

#include "models/AppNotificationsResult.h"
#include "models/GroupInfo.h"
#include "models/GroupTopic.h"
#include "models/JsonError.h"
#include "models/OpenedRoom.h"
#include "models/ProfileView.h"
#include "models/UploadedFile.h"

#include <QtTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void groupInfo() {
        const GroupInfo empty = GroupInfo::fromJson({});
        QCOMPARE(empty.title, u"Group"_s);
        QVERIFY(empty.members.isEmpty());

        const GroupInfo info = GroupInfo::fromJson(object(R"({
            "roomId":"g1","title":42,"about":null,"avatarUrl":"/a","createdBy":"alice",
            "members":[{"userId":"alice","displayName":"Алиса","joinedAt":"x"},"bob",null,
                       {"userId":7}]})"));
        QCOMPARE(info.title, u"42"_s);
        QCOMPARE(info.about, QString());
        QCOMPARE(info.createdBy, u"alice"_s);
        QCOMPARE(info.members,
                 (QList<GroupMember>{{u"alice"_s, u"Алиса"_s, {}}, {u"7"_s, {}, {}}}));
        QCOMPARE(GroupInfo::fromJson(info.toJson()), info);

        QVERIFY_THROWS_EXCEPTION(JsonError, GroupInfo::fromJson(object(R"({"members":{}})")));
    }

    void groupTopic_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<GroupTopic>("expected");
        QTest::newRow("numeric id")
            << object(R"({"topic_id":7,"title":"Новости"})") << GroupTopic{u"7"_s, u"Новости"_s};
        QTest::newRow("camelCase id")
            << object(R"({"topicId":"t","title":"T"})") << GroupTopic{u"t"_s, u"T"_s};
        QTest::newRow("null snake id falls back")
            << object(R"({"topic_id":null,"topicId":"c"})") << GroupTopic{u"c"_s, {}};
        QTest::newRow("empty") << QJsonObject() << GroupTopic{};
    }
    void groupTopic() {
        QFETCH(QJsonObject, json);
        QFETCH(GroupTopic, expected);
        const GroupTopic topic = GroupTopic::fromJson(json);
        QCOMPARE(topic, expected);
        QCOMPARE(topic.isComplete(), !expected.topicId.isEmpty() && !expected.title.isEmpty());
    }

    void profile() {
        const Profile p = Profile::fromJson(object(R"({
            "userId":"bob","displayName":"Боб","about":null,"avatarUrl":"/a","coverUrl":"/c",
            "city":"Tampere","website":"b.example","createdAt":"2024-01-01T00:00:00Z",
            "followersCount":12.9,"followingCount":3,"isFollowing":"true"})"));
        QCOMPARE(p.userId, u"bob"_s);
        QCOMPARE(p.displayName, u"Боб"_s);
        QCOMPARE(p.about, QString());
        QCOMPARE(p.followersCount, 12);
        QVERIFY(!p.isFollowing);
        QCOMPARE(Profile::fromJson(p.toJson()), p);
        QVERIFY(Profile::fromJson(object(R"({"isFollowing":true})")).isFollowing);
        QCOMPARE(Profile::fromJson(object(R"({"followersCount":"12"})")).followersCount, 0);
    }

    void profileWrongTypes_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("number display name") << object(R"({"displayName":5})");
        QTest::newRow("bool user id") << object(R"({"userId":false})");
        QTest::newRow("object website") << object(R"({"website":{}})");
    }
    void profileWrongTypes() {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(JsonError, Profile::fromJson(json));
    }

    void profileView() {
        QCOMPARE(ProfileView::fromWallJson(object(R"({"roomId":"wall_bob"})")), std::nullopt);
        QCOMPARE(ProfileView::fromWallJson(object(R"({"profile":null})")), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(JsonError, ProfileView::fromWallJson(object(R"({"profile":1})")));
        const auto view = ProfileView::fromWallJson(
            object(R"({"roomId":"wall_bob","canPost":"true","profile":{"userId":"bob"}})"));
        QVERIFY(view);
        QCOMPARE(view->profile.userId, u"bob"_s);
        QCOMPARE(view->roomId, u"wall_bob"_s);
        QVERIFY(!view->canPost);
        const ProfileView own = ProfileView::own(view->profile);
        QCOMPARE(own.roomId, QString());
        QVERIFY(own.canPost);
    }

    void openedRoom() {
        QCOMPARE(OpenedRoom::fromJson({}), OpenedRoom{});
        QCOMPARE(OpenedRoom::fromJson(object(R"({"roomId":7,"title":null,"created":true})")),
                 (OpenedRoom{u"7"_s, QString()}));
        QCOMPARE(OpenedRoom::fromJson(object(R"({"roomId":"group_1","title":"Команда"})")),
                 (OpenedRoom{u"group_1"_s, u"Команда"_s}));
    }

    void uploadedFile() {
        QCOMPARE(UploadedFile::fromJson({}),
                 (UploadedFile{{}, u"file"_s, u"application/octet-stream"_s, 0, {}}));
        const UploadedFile f = UploadedFile::fromJson(object(
            R"({"fileId":"f1","fileName":"a b.png","mimeType":"image/png","sizeBytes":9,
                "url":"/media/f1/a%20b.png"})"));
        QCOMPARE(f.url, u"/media/f1/a%20b.png"_s);
        QCOMPARE(UploadedFile::fromJson(f.toJson()), f);
    }

    void notifications_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("unread");
        QTest::newRow("unread counted when absent")
            << object(R"({"notifications":[{"status":"unread"},{"status":"read"},
                                          {"status":"unread"}]})")
            << 3 << 2;
        QTest::newRow("fraction cut off")
            << object(R"({"notifications":[],"unreadCount":3.0})") << 0 << 3;
        QTest::newRow("given count wins") << object(R"({"notifications":[{"status":"unread"}],
                                                        "unreadCount":0})")
                                          << 1 << 0;
        QTest::newRow("null list and count")
            << object(R"({"notifications":null,"unreadCount":null})") << 0 << 0;
        QTest::newRow("non-objects skipped")
            << object(R"({"notifications":[1,"x",{"status":"unread"}]})") << 1 << 1;
    }
    void notifications() {
        QFETCH(QJsonObject, json);
        QFETCH(int, count);
        QFETCH(int, unread);
        const AppNotificationsResult result = AppNotificationsResult::fromJson(json);
        QCOMPARE(result.notifications.size(), count);
        QCOMPARE(result.unreadCount, unread);
        QCOMPARE(AppNotificationsResult::fromJson(result.toJson()), result);
    }

    void notificationsThatFail_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("list is an object") << object(R"({"notifications":{}})");
        QTest::newRow("count is text") << object(R"({"notifications":[],"unreadCount":"2"})");
        QTest::newRow("payload is a list")
            << object(R"({"notifications":[{"id":"1","payload":["x"]}]})");
    }
    void notificationsThatFail() {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(JsonError, AppNotificationsResult::fromJson(json));
    }

    void notificationEntry() {
        const AppNotification n = AppNotification::fromJson(object(R"({
            "id":12,"type":"wall_post","actor_user_id":"bob","actor_display_name":null,
            "actor_avatar_url":"/a","payload":{"preview":"Привет"},"status":"unread",
            "created_at":"2024-01-01T00:00:00Z","room_id":"wall_bob"})"));
        QCOMPARE(n.id, u"12"_s);
        QCOMPARE(n.actorDisplayName, QString());
        QCOMPARE(n.payload.value(u"preview"_s), u"Привет"_s);
        QVERIFY(n.isUnread());
        QVERIFY(AppNotification::fromJson({}).payload.isEmpty());
        QCOMPARE(AppNotification::fromJson(n.toJson()), n);
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
