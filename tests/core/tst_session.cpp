/*
 * Checks how Session is read from JSON, written back as JSON text and judged to be signed in.
 * Reading is lenient about absent, null and unknown members but throws JsonError on a member of
 * the wrong type. Writing leaves out the restored flag, which reading then fills in with its
 * default.
 */
#include "core/Session.h"
#include "models/JsonError.h"

#include <QJsonDocument>
#include <QTest>

using zelk::Session;

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void readsJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Session>("expected");

        QTest::newRow("all members")
            << QByteArray(
                   R"({"authToken":"t","userId":"u","deviceId":"d","deviceName":"Mac","hasRestored":false})")
            << Session{"t", "u", "d", "Mac", false};
        // An absent hasRestored reads as true, while an absent text reads as empty.
        QTest::newRow("absent members default")
            << QByteArray(R"({"authToken":"t","userId":"u","deviceId":"d"})")
            << Session{"t", "u", "d", "", true};
        QTest::newRow("null members default")
            << QByteArray(R"({"authToken":null,"userId":"u","deviceName":null,"hasRestored":null})")
            << Session{"", "u", "", "", true};
        QTest::newRow("other members ignored")
            << QByteArray(R"({"authToken":"t","expiresAt":5,"extra":{"a":1}})")
            << Session{"t", "", "", "", true};
    }

    void readsJson() {
        QFETCH(QByteArray, json);
        QFETCH(Session, expected);
        // Malformed JSON would turn into an empty object here and read as all defaults, so the
        // rows must hold valid JSON.
        QCOMPARE(Session::fromJson(QJsonDocument::fromJson(json).object()), expected);
    }

    void rejectsWrongTypes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number token") << QByteArray(R"({"authToken":42})");
        QTest::newRow("boolean user") << QByteArray(R"({"userId":true})");
        QTest::newRow("object device") << QByteArray(R"({"deviceId":{}})");
        QTest::newRow("array device name") << QByteArray(R"({"deviceName":[]})");
        // The text "true" is not converted to a boolean. Only a real boolean, null or absence is
        // accepted.
        QTest::newRow("text restored flag") << QByteArray(R"({"hasRestored":"true"})");
    }

    void rejectsWrongTypes() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(zelk::JsonError,
                                 Session::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void writesFourTextsInOrderWithoutRestoredFlag() {
        const Session session{"tok", "alice", "dev-1", "Mac", true};
        // The exact order matters: QJsonObject sorts its keys, which would put deviceId and
        // deviceName before userId, so the text cannot simply be a dump of toJson().
        QCOMPARE(
            session.toJsonText(),
            QByteArray(
                R"({"authToken":"tok","userId":"alice","deviceId":"dev-1","deviceName":"Mac"})"));
        QVERIFY(!session.toJson().contains(QStringLiteral("hasRestored")));
        // The round trip is equal only because this session has the flag set to true. One with
        // false would come back as true.
        QCOMPARE(Session::fromJson(session.toJson()), session);
    }

    void authenticatedExactlyWithToken() {
        // Everything but the token is filled in, and it still counts as signed out. The next
        // session has nothing but a token and counts as signed in.
        const Session signedOut{"", "alice", "dev", "Mac", true};
        const Session signedIn{"t", "", "", "", false};
        QVERIFY(!signedOut.isAuthenticated());
        QVERIFY(signedIn.isAuthenticated());
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
