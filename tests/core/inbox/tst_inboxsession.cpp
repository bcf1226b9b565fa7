/*
 * Checks when InboxController reloads or empties its contacts as the stored session changes. Each
 * test builds a controller over the fixture's API and session store and calls followSession. It
 * then changes the session and counts the contact-list requests to see whether a refresh took
 * place.
 */
#include "InboxFixture.h"

#include "core/inbox/InboxController.h"
#include "support/AwaitTask.h"

#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString contactListRequest = u"GET /v1/contact-list"_s;

bool shows(const InboxController& inbox, const QString& roomId) {
    const QList<Contact> contacts = inbox.contacts();
    return std::any_of(contacts.cbegin(), contacts.cend(),
                       [&](const Contact& contact) { return contact.roomId == roomId; });
}

} // namespace

// How the inbox follows the signed-in identity.
class InboxSessionTest : public QObject {
    Q_OBJECT
private slots:
    void withoutAStoredSessionTheInboxIsEmptyAtOnce() {
        InboxFixture fixture;
        InboxController inbox(*fixture.api, *fixture.session);
        inbox.followSession();

        QVERIFY(inbox.state().hasData());
        QCOMPARE(inbox.contacts(), QList<Contact>{});
        // A request that must not happen cannot be waited for, so this gives an unwanted one time
        // to appear before counting.
        QTest::qWait(50);
        QCOMPARE(InboxFixture::requests(contactListRequest), 0);
    }

    void onlyANewTokenUserOrDeviceRefreshes() {
        InboxFixture fixture;
        InboxController inbox(*fixture.api, *fixture.session);
        inbox.followSession();

        fixture.signInAlice();
        QTRY_VERIFY(shows(inbox, fixture.directRoomId));
        QCOMPARE(InboxFixture::requests(contactListRequest), 1);

        // The name changes while token, user and device stay the same, so the count must remain 1.
        Session renamed = fixture.aliceSession();
        renamed.deviceName = u"Рабочий ноутбук"_s;
        QCOMPARE(await(fixture.session->save(renamed)).failureText(), QString());
        QTest::qWait(50);
        QCOMPARE(InboxFixture::requests(contactListRequest), 1);

        // Signing in again as the same user supplies another token and device id, so the next save
        // must cause a second request.
        const TestUser otherDevice = fixture.server.signIn(u"alice"_s);
        Session moved = renamed;
        moved.authToken = otherDevice.token;
        moved.deviceId = otherDevice.deviceId;
        await(fixture.session->save(moved));
        QTRY_COMPARE(InboxFixture::requests(contactListRequest), 2);

        // Signing out must leave a loaded, empty inbox, not a loading state or the previous user's
        // rooms.
        await(fixture.session->clear());
        QVERIFY(inbox.state().hasData());
        QCOMPARE(inbox.contacts(), QList<Contact>{});
    }
};

QTEST_GUILESS_MAIN(InboxSessionTest)
#include "tst_inboxsession.moc"
