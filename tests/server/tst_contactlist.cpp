// The contact list kept between requests: after any change it must equal a list built from
// scratch, and the change must show in it.
#include "ContactListQuery.h"
#include "Database.h"
#include "ServerTestClient.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTest>

#include <functional>
#include <map>

using namespace zelk::test;

namespace {

// Rows keyed by room, so that row order (free on the wire) does not matter.
QMap<QString, QJsonObject> byRoom(const QJsonArray& rows) {
    QMap<QString, QJsonObject> map;
    for (const QJsonValue& row : rows)
        map.insert(row.toObject().value("roomId").toString(), row.toObject());
    return map;
}

struct Change {
    std::function<void()> prepare;
    std::function<void()> apply;
};

} // namespace

class ContactListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
        m_server = std::make_unique<TestServer>();
        m_http = std::make_unique<ServerTestClient>(m_server->baseUrl());
        m_alice = m_server->signUp(QStringLiteral("alice"));
        m_bob = m_server->signUp(QStringLiteral("bob"));
        m_carol = m_server->signUp(QStringLiteral("carol"));
        m_dave = m_server->signUp(QStringLiteral("dave"));
        m_direct = m_http->openDirect(m_alice, "bob");
        m_group = m_http->createGroup(m_alice, {"bob", "carol"}, "Команда");
        m_http->sendMessage(m_bob, m_direct, "first-direct", "привет");
        m_http->sendMessage(m_carol, m_group, "first-group", "всем привет");
    }

    void keptRowsFollowEveryChange_data() {
        QTest::addColumn<QString>("change");
        for (const auto& [name, change] : changes())
            QTest::newRow(qPrintable(name)) << name;
    }

    void keptRowsFollowEveryChange() {
        QFETCH(QString, change);
        const Change step = changes().at(change);
        if (step.prepare)
            step.prepare();
        const QList<TestUser> everyone{m_alice, m_bob, m_carol, m_dave};
        QList<QMap<QString, QJsonObject>> before;
        for (const TestUser& user : everyone)
            before.append(served(user)); // kept from here on
        step.apply();

        bool shown = false;
        for (qsizetype i = 0; i < everyone.size(); ++i) {
            const TestUser& user = everyone[i];
            const QMap<QString, QJsonObject> kept = served(user);
            const QMap<QString, QJsonObject> fresh = builtFromScratch(user);
            QCOMPARE(kept.keys(), fresh.keys());
            for (const QString& roomId : fresh.keys())
                QCOMPARE(kept.value(roomId), fresh.value(roomId));
            shown = shown || kept != before[i];
        }
        QVERIFY2(shown, "the change shows in no one's list");
    }

private:
    QMap<QString, QJsonObject> served(const TestUser& user) {
        const HttpResult reply = m_http->get("/v1/contact-list", user.token);
        return byRoom(reply.json().value("contacts").toArray());
    }

    QMap<QString, QJsonObject> builtFromScratch(const TestUser& user) {
        const zelk::server::ContactListQuery fresh(m_server->server().database());
        return byRoom(QJsonDocument::fromJson(fresh.contactsJson(user.userId)).array());
    }

    std::map<QString, Change> changes() {
        const QString group = ServerTestClient::segment(m_group);
        const auto send = [this](const TestUser& from, const QString& room, const QString& id) {
            return [=, this] { m_http->sendMessage(from, room, id, "текст " + id); };
        };
        return {
            {"new message", {{}, send(m_bob, m_group, "new-1")}},
            {"last message edited",
             {send(m_alice, m_direct, "edit-1"),
              [this] {
                  m_http->putJson("/v1/messages/edit-1", {{"ciphertext", "исправлено"}},
                                  m_alice.token);
              }}},
            {"last message deleted",
             {send(m_alice, m_direct, "delete-1"),
              [this] { m_http->deleteResource("/v1/messages/delete-1", m_alice.token); }}},
            {"last message received",
             {send(m_bob, m_direct, "ack-1"),
              [this] {
                  m_http->postJson("/v1/messages/ack-1/ack", {{"status", "received"}},
                                   m_alice.token);
              }}},
            {"room read",
             {send(m_bob, m_group, "read-1"),
              [this, group] {
                  m_http->postJson("/v1/rooms/" + group + "/read", {}, m_alice.token);
              }}},
            {"group renamed",
             {{},
              [this, group] {
                  m_http->putJson("/v1/rooms/group/" + group, {{"title", "Новое имя"}},
                                  m_alice.token);
              }}},
            {"member added then removed",
             {[this, group] {
                  m_http->postJson("/v1/rooms/group/" + group + "/members", {{"userId", "dave"}},
                                   m_alice.token);
              },
              [this, group] {
                  m_http->deleteResource("/v1/rooms/group/" + group + "/members/dave",
                                         m_alice.token);
              }}},
            {"member added",
             {{},
              [this, group] {
                  m_http->postJson("/v1/rooms/group/" + group + "/members", {{"userId", "dave"}},
                                   m_alice.token);
              }}},
            {"profile renamed",
             {{},
              [this] {
                  m_http->putJson("/v1/profile", {{"displayName", "Боб"}, {"avatarUrl", "/a.png"}},
                                  m_bob.token);
              }}},
            {"wall followed",
             {{}, [this] { m_http->postJson("/v1/profile/alice/follow", {}, m_carol.token); }}},
            {"wall unfollowed",
             {[this] { m_http->postJson("/v1/profile/bob/follow", {}, m_carol.token); },
              [this] { m_http->deleteResource("/v1/profile/bob/follow", m_carol.token); }}},
            {"direct room opened", {{}, [this] { m_http->openDirect(m_carol, "dave"); }}},
        };
    }

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ServerTestClient> m_http;
    TestUser m_alice;
    TestUser m_bob;
    TestUser m_carol;
    TestUser m_dave;
    QString m_direct;
    QString m_group;
};

QTEST_GUILESS_MAIN(ContactListTest)
#include "tst_contactlist.moc"
