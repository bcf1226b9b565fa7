/*
 * Checks the notification, own-profile and per-user profile loaders when signed out, when signed
 * in as alice, and when the session changes during a request. The fixture supplies the session and
 * the API client; a loader follows that session and calls its function with the current one.
 * Signed out, the values are empty at once and no request is counted, while signed in, the tests
 * poll until the answers arrive. The fixture is declared first in a test because the loaders and
 * their lambdas refer to it.
 */
#include "core/inbox/InboxFixture.h"

#include "api/AppNotificationsApi.h"
#include "api/RoomsApi.h"
#include "core/async/ProfileViewLoaders.h"
#include "core/async/SessionLoaders.h"
#include "support/AwaitTask.h"

#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// True for a failure as well as for data, so a loader that is expected to fail can be waited for
// in the same way.
template <typename T> bool settled(const AsyncLoader<T>& loader) {
    return !loader.state().isLoading();
}

} // namespace

// The notification and profile loaders that follow the session.
class SessionLoadersTest : public QObject {
    Q_OBJECT
private slots:
    void signedOutGivesEmptyValuesWithoutRequests() {
        InboxFixture fixture;
        AppNotificationsApi notificationsApi(fixture.api.get());
        AppNotificationsLoader notifications(*fixture.session, [&](Session session) {
            return loadAppNotifications(&notificationsApi, std::move(session));
        });
        ProfileLoader profile(*fixture.session, [&](Session session) {
            return loadOwnProfile(fixture.api.get(), std::move(session));
        });
        const RoomsApi rooms(fixture.api.get());
        ProfileViewLoaders views(*fixture.api, rooms, *fixture.session);

        // Not polled: without a user, the empty value must be there before the event loop runs
        // again.
        QVERIFY(notifications.state().hasData());
        QCOMPARE(notifications.state().data(), AppNotificationsResult{});
        QVERIFY(profile.state().hasData());
        QVERIFY(!profile.state().data());
        QVERIFY(views.loader(u"bob"_s).state().hasData());
        QVERIFY(!views.loader(u"bob"_s).state().data());
        // An empty profile reaches QML as an invalid QVariant, not as a Profile with blank fields.
        QVERIFY(!profile.valueVariant().isValid());
        // Gives a request sent by mistake time to reach the server and be counted before the zeros
        // are checked.
        QTest::qWait(50);
        QCOMPARE(InboxFixture::requests(u"GET /v1/profile"_s), 0);
        QCOMPARE(InboxFixture::requests(u"GET /v1/notifications"_s), 0);
    }

    void loadsTheProfilesOfTheSignedInUser() {
        InboxFixture fixture;
        fixture.signInAlice();
        AppNotificationsApi notificationsApi(fixture.api.get());
        AppNotificationsLoader notifications(*fixture.session, [&](Session session) {
            return loadAppNotifications(&notificationsApi, std::move(session));
        });
        ProfileLoader profile(*fixture.session, [&](Session session) {
            return loadOwnProfile(fixture.api.get(), std::move(session));
        });
        const RoomsApi rooms(fixture.api.get());
        ProfileViewLoaders views(*fixture.api, rooms, *fixture.session);
        // These references are held while more loaders are added, so adding one must not move the
        // earlier ones.
        ProfileViewLoader& own = views.loader(QString());
        // Spaces around an id are ignored, and an id of spaces alone means the signed-in user,
        // just like an empty one.
        ProfileViewLoader& ownById = views.loader(u" alice "_s);
        ProfileViewLoader& blank = views.loader(u"   "_s);
        ProfileViewLoader& bob = views.loader(u" bob "_s);
        ProfileViewLoader& nobody = views.loader(u"nobody"_s);

        QTRY_VERIFY(settled(notifications) && settled(profile) && settled(own) &&
                    settled(ownById) && settled(blank) && settled(bob) && settled(nobody));
        QCOMPARE(notifications.state().data().unreadCount, 0);
        QCOMPARE(profile.state().data()->userId, u"alice"_s);

        const std::optional<ProfileView> ownView = own.state().data();
        QVERIFY(ownView);
        QCOMPARE(ownView->profile.userId, u"alice"_s);
        // One's own view has no room and allows posting. Bob's, below, is the reverse: a room id,
        // but no posting.
        QCOMPARE(ownView->roomId, QString());
        QVERIFY(ownView->canPost);
        QCOMPARE(ownById.state().data(), ownView);
        QCOMPARE(blank.state().data(), ownView);

        QCOMPARE(bob.state().data()->profile.userId, u"bob"_s);
        QVERIFY(!bob.state().data()->roomId.isEmpty());
        QVERIFY(!bob.state().data()->canPost);
        // An unknown user is an error whose text carries the HTTP status, not an empty view.
        QVERIFY(nobody.hasError());
        QVERIFY2(nobody.errorText().contains(u"404"_s), qPrintable(nobody.errorText()));
        // Asking again for the same id returns the same loader object, not a second one.
        QCOMPARE(&views.loader(u" bob "_s), &bob);
    }

    void everySessionChangeComputesAgainAndDropsStaleAnswers() {
        InboxFixture fixture;
        ProfileLoader profile(*fixture.session, [&](Session session) {
            return loadOwnProfile(fixture.api.get(), std::move(session));
        });
        fixture.signInAlice();
        QVERIFY(profile.isLoading());
        // Signing out while alice's profile is on its way: her answer must not show.
        await(fixture.session->clear());
        QVERIFY(profile.state().hasData());
        // Long enough for alice's answer to arrive if it still can. The repeated checks show that
        // it does not replace the signed-out value.
        QTest::qWait(100);
        QVERIFY(profile.state().hasData());
        QVERIFY(!profile.state().data());

        fixture.signInAlice();
        QTRY_VERIFY(settled(profile));
        QCOMPARE(profile.state().data()->userId, u"alice"_s);
        // The variant holds the Profile itself, without the optional around it.
        QCOMPARE(profile.valueVariant().value<Profile>().userId, u"alice"_s);
    }
};

QTEST_GUILESS_MAIN(SessionLoadersTest)
#include "tst_sessionloaders.moc"
