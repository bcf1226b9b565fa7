#include "models/Contact.h"
#include "models/JsonError.h"

#include <QJsonDocument>
#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

QJsonValue contactsOf(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object().value("contacts"_L1);
}

} // namespace

class ContactTest : public QObject {
    Q_OBJECT
private slots:
    void readsAContactWithItsDefaults() {
        const Contact bare = Contact::fromJson({});
        QCOMPARE(bare.kind, u"direct"_s);
        QCOMPARE(bare.unreadCount, 0);
        QCOMPARE(bare.lastMessageDeliveryStatus, u"sent"_s);
        QVERIFY(!bare.userId && !bare.about && !bare.avatarUrl && !bare.ownerUserId);

        const Contact full = Contact::fromJson(
            QJsonDocument::fromJson(
                R"({"roomId":"direct_a__b","kind":null,"userId":"bob","about":"hi","avatarUrl":"/media/x",
                    "members":["a",7,true],"unreadCount":3,"lastMessagePreview":"p",
                    "lastMessageAt":"2026-01-01T00:00:00Z","lastMessageSenderId":"bob",
                    "lastMessageDeliveryStatus":"displayed"})")
                .object());
        QCOMPARE(full.kind, u"direct"_s);
        QCOMPARE(full.label, u"bob"_s);
        QCOMPARE(full.members, (QStringList{u"a"_s, u"7"_s, u"true"_s}));
        QCOMPARE(full.unreadCount, 3);
        QCOMPARE(full.lastMessageDeliveryStatus, u"displayed"_s);

        const Contact copy = full.copyWith({.lastMessagePreview = u"q"_s, .lastMessageAt = u"t"_s});
        QCOMPARE(copy.lastMessagePreview, u"q"_s);
        QCOMPARE(copy.lastMessageAt, u"t"_s);
        QCOMPARE(copy.lastMessageSenderId, u"bob"_s);
        QCOMPARE(copy.members, full.members);
    }

    void readsTheList_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("absent") << u"{}"_s << QStringList{};
        QTest::newRow("null") << uR"({"contacts":null})"_s << QStringList{};
        QTest::newRow("label, else user id, else empty")
            << uR"({"contacts":[{"label":"Группа","userId":"x"},{"userId":"bob"},{"label":null}]})"_s
            << QStringList{u"Группа"_s, u"bob"_s, QString()};
        QTest::newRow("elements that are not objects are skipped")
            << uR"({"contacts":[1,"x",null,{"label":"a"},[]]})"_s << QStringList{u"a"_s};
    }
    void readsTheList() {
        QFETCH(QString, json);
        QFETCH(QStringList, labels);
        QStringList read;
        for (const Contact& contact : Contact::listFromJson(contactsOf(json)))
            read << contact.label;
        QCOMPARE(read, labels);
    }

    void oneBadMemberFailsTheWholeList_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("contacts not a list") << uR"({"contacts":{"a":1}})"_s;
        QTest::newRow("fractional unread count") << uR"({"contacts":[{},{"unreadCount":2.5}]})"_s;
        QTest::newRow("unread count as text") << uR"({"contacts":[{"unreadCount":"2"}]})"_s;
        QTest::newRow("room id as number") << uR"({"contacts":[{"roomId":5}]})"_s;
        QTest::newRow("label as object") << uR"({"contacts":[{"label":{}}]})"_s;
        QTest::newRow("status as boolean")
            << uR"({"contacts":[{"lastMessageDeliveryStatus":false}]})"_s;
        QTest::newRow("members not a list") << uR"({"contacts":[{"members":"a,b"}]})"_s;
    }
    void oneBadMemberFailsTheWholeList() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(JsonError, Contact::listFromJson(contactsOf(json)));
    }
};

QTEST_GUILESS_MAIN(ContactTest)
#include "tst_contact.moc"
