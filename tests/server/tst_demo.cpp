// The --demo world: created once, signed in with the configured password.
#include "ServerTestClient.h"

#include <QLoggingCategory>
#include <QTest>

using namespace zelk::test;

// Starts a server with the demo option, signs in as the demo user and reads the seeded contacts,
// topics, histories and notifications over HTTP. It then restarts the server and counts one
// history again, so the checks before the restart cover the content and the last one covers
// seeding once. The token from before the restart is used again after it.
class DemoTest : public QObject {
    Q_OBJECT

private slots:
    void demoWorldIsSeededOnce() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
        zelk::server::DevServerOptions options;
        options.demo = true;
        options.demoPassword = QStringLiteral("other-demo-pw");
        TestServer server(options);
        ServerTestClient http(server.baseUrl());
        const TestUser demo = server.signIn(QStringLiteral("demo"), options.demoPassword);

        const QJsonArray contacts =
            http.get("/v1/contact-list", demo.token).json().value("contacts").toArray();
        QHash<QString, QJsonObject> byRoom;
        for (const QJsonValue& row : contacts)
            byRoom.insert(row.toObject().value("roomId").toString(), row.toObject());
        QVERIFY(byRoom.contains("direct_demo__zelk_ai"));
        // Comparing with a QJsonValue makes a missing member fail as such, where toInt() would
        // turn it into 0.
        QCOMPARE(byRoom.value("direct_anna__demo").value("unreadCount"), QJsonValue(2));
        QCOMPARE(byRoom.value("direct_anna__demo").value("label").toString(),
                 QStringLiteral("Анна Смирнова"));
        QVERIFY(!byRoom.value("direct_anna__demo").value("avatarUrl").toString().isEmpty());
        QCOMPARE(byRoom.value("wall_anna").value("kind").toString(), QStringLiteral("wall"));

        // The group is found by its kind because, unlike the direct rooms and the wall, its id is
        // not a fixed name here.
        QString group;
        for (const QJsonObject& row : byRoom) {
            if (row.value("kind").toString() == "group")
                group = row.value("roomId").toString();
        }
        QVERIFY(!group.isEmpty());
        QCOMPARE(http.get("/v1/rooms/" + group + "/topics", demo.token)
                     .json()
                     .value("topics")
                     .toArray()
                     .size(),
                 3);

        // History spans several days.
        const QJsonArray history = http.history(demo, "direct_anna__demo");
        const QDateTime first = QDateTime::fromString(
            history.first().toObject().value("sent_at").toString(), Qt::ISODateWithMs);
        const QDateTime last = QDateTime::fromString(
            history.last().toObject().value("sent_at").toString(), Qt::ISODateWithMs);
        // daysTo() counts midnights passed, not spans of 24 hours: Monday 23:00 to Wednesday 01:00
        // gives 2. It gives 0 if either date failed to parse, so a malformed sent_at fails too.
        QVERIFY(first.daysTo(last) >= 2);

        const QJsonArray posts = http.history(demo, "wall_anna");
        QVERIFY(!posts.isEmpty());
        QVERIFY(!posts.first().toObject().value("reactions").toArray().isEmpty());
        QVERIFY(http.get("/v1/notifications", demo.token).json().value("unreadCount").toInt() >= 1);

        const qsizetype messageCount = history.size();
        server.restart();
        // The client has to be given the address again, since the restarted server need not have
        // kept it. A second seeding would show as a larger count.
        http.setBaseUrl(server.baseUrl());
        QCOMPARE(http.history(demo, "direct_anna__demo").size(), messageCount);
    }
};

QTEST_GUILESS_MAIN(DemoTest)
#include "tst_demo.moc"
