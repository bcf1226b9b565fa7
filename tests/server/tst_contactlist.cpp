// The contact list kept between requests: after any change it must equal a list built from
// scratch, and the change must show in it.
#include "TwoUserFixture.h"
#include "services/ContactListQuery.h"
#include "storage/Database.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <map>

using namespace zelk::test;

namespace {

// Rows keyed by room, so that row order (free on the wire) does not matter.
QMap<QString, QJsonObject> byRoom(const QJsonArray& rows) {
    // Inserting replaces an earlier row with the same roomId, so the map holds one row per room.
    QMap<QString, QJsonObject> map;
    for (const QJsonValue& row : rows)
        map.insert(row.toObject().value("roomId").toString(), row.toObject());
    return map;
}

// One row of the test. prepare makes the state the change needs and runs before the first
// snapshot, so its effects do not count as the change; it may be empty. apply is the change
// itself.
struct Change {
    std::function<void()> prepare;
    std::function<void()> apply;
};

} // namespace

// All rows share one server, so what a row leaves behind is still there for the next. The rows
// follow the sorted names of changes(): "member added" puts dave in the group, and "member added
// then removed" takes him out after it. A row must also work alone, which is why the latter adds
// him in its own prepare step.
class ContactListTest : public QObject, private TwoUserFixture {
    Q_OBJECT

private slots:
    // Runs before the data function, so m_direct and m_group are already set when changes() copies
    // them into its steps.
    void initTestCase() {
        m_carol = server.signUp(QStringLiteral("carol"));
        m_dave = server.signUp(QStringLiteral("dave"));
        m_direct = http.openDirect(alice, "bob");
        m_group = http.createGroup(alice, {"bob", "carol"}, "Команда");
        http.sendMessage(bob, m_direct, "first-direct", "привет");
        http.sendMessage(m_carol, m_group, "first-group", "всем привет");
    }

    void keptRowsFollowEveryChange_data() {
        QTest::addColumn<QString>("change");
        // The name alone goes into the table; the test looks up the functions again by that name,
        // so they need not be stored as test data.
        for (const auto& [name, change] : changes())
            QTest::newRow(qPrintable(name)) << name;
    }

    void keptRowsFollowEveryChange() {
        QFETCH(QString, change);
        const Change step = changes().at(change);
        // Calling an empty std::function throws, and several changes have nothing to prepare.
        if (step.prepare)
            step.prepare();
        const QList<TestUser> everyone{alice, bob, m_carol, m_dave};
        QList<QMap<QString, QJsonObject>> before;
        // This read has to come before apply(): it makes the server hold a list that the change
        // can leave out of date. Without it, the later read could be a first build and would prove
        // nothing.
        for (const TestUser& user : everyone)
            before.append(served(user)); // kept from here on
        step.apply();

        bool shown = false;
        for (qsizetype i = 0; i < everyone.size(); ++i) {
            const TestUser& user = everyone[i];
            const QMap<QString, QJsonObject> kept = served(user);
            const QMap<QString, QJsonObject> fresh = builtFromScratch(user);
            // The loop below visits the rooms of the fresh list, so a room left over in the kept
            // list would be noticed only here.
            QCOMPARE(kept.keys(), fresh.keys());
            for (const QString& roomId : fresh.keys())
                QCOMPARE(kept.value(roomId), fresh.value(roomId));
            // One user whose list differs is enough, as many changes do not concern all four. If
            // no list differs, the equal lists above say nothing about the change, and the test
            // fails.
            shown = shown || kept != before[i];
        }
        QVERIFY2(shown, "the change shows in no one's list");
    }

private:
    QMap<QString, QJsonObject> served(const TestUser& user) {
        const HttpResult reply = http.get("/v1/contact-list", user.token);
        return byRoom(reply.json().value("contacts").toArray());
    }

    // Goes past HTTP to the server's own database with a new ContactListQuery, which has seen no
    // earlier request. contactsJson() yields a bare array, while the HTTP answer wraps it in
    // "contacts".
    QMap<QString, QJsonObject> builtFromScratch(const TestUser& user) {
        const zelk::server::ContactListQuery fresh(server.server().database());
        return byRoom(QJsonDocument::fromJson(fresh.contactsJson(user.userId)).array());
    }

    // The steps run long after this function has returned, so they capture the room ids and users
    // by value; a reference to a local would dangle. Message ids differ from row to row, so each
    // edit, deletion or receipt acts on the message its own prepare step sent.
    std::map<QString, Change> changes() {
        const QString group = ServerTestClient::segment(m_group);
        const auto send = [this](const TestUser& from, const QString& room, const QString& id) {
            return [=, this] { http.sendMessage(from, room, id, "текст " + id); };
        };
        return {
            {"new message", {{}, send(bob, m_group, "new-1")}},
            {"last message edited",
             {send(alice, m_direct, "edit-1"),
              [this] {
                  http.putJson("/v1/messages/edit-1", {{"ciphertext", "исправлено"}}, alice.token);
              }}},
            {"last message deleted",
             {send(alice, m_direct, "delete-1"),
              [this] { http.deleteResource("/v1/messages/delete-1", alice.token); }}},
            {"last message received",
             {send(bob, m_direct, "ack-1"),
              [this] {
                  http.postJson("/v1/messages/ack-1/ack", {{"status", "received"}}, alice.token);
              }}},
            {"room read",
             {send(bob, m_group, "read-1"),
              [this, group] { http.postJson("/v1/rooms/" + group + "/read", {}, alice.token); }}},
            {"group renamed",
             {{},
              [this, group] {
                  http.putJson("/v1/rooms/group/" + group, {{"title", "Новое имя"}}, alice.token);
              }}},
            {"member added then removed",
             {[this, group] {
                  http.postJson("/v1/rooms/group/" + group + "/members", {{"userId", "dave"}},
                                alice.token);
              },
              [this, group] {
                  http.deleteResource("/v1/rooms/group/" + group + "/members/dave", alice.token);
              }}},
            {"member added",
             {{},
              [this, group] {
                  http.postJson("/v1/rooms/group/" + group + "/members", {{"userId", "dave"}},
                                alice.token);
              }}},
            {"profile renamed",
             {{},
              [this] {
                  http.putJson("/v1/profile", {{"displayName", "Боб"}, {"avatarUrl", "/a.png"}},
                               bob.token);
              }}},
            {"wall followed",
             {{}, [this] { http.postJson("/v1/profile/alice/follow", {}, m_carol.token); }}},
            {"wall unfollowed",
             {[this] { http.postJson("/v1/profile/bob/follow", {}, m_carol.token); },
              [this] { http.deleteResource("/v1/profile/bob/follow", m_carol.token); }}},
            {"direct room opened", {{}, [this] { http.openDirect(m_carol, "dave"); }}},
        };
    }

    TestUser m_carol;
    TestUser m_dave;
    QString m_direct;
    QString m_group;
};

QTEST_GUILESS_MAIN(ContactListTest)
#include "tst_contactlist.moc"
