/*
 * Checks how AppRouter turns location strings into pages and how it keeps the stack of open pages.
 * The matching tests call match() directly and look at the returned RoutePage, while the
 * navigation tests drive start, go, push, back and showChat and compare the resulting stack with
 * the signals sent. The spies are read straight after the calls with no event loop in between, so
 * the router has to emit its signals before each call returns.
 */
#include "core/AppRouter.h"

#include <QSignalSpy>
#include <QTest>

using zelk::AppRouter;
using zelk::RoutePage;

class AppRouterTest : public QObject {
    Q_OBJECT

private slots:
    void matchesRoutesInTableOrder_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("sliding");

        QTest::newRow("bootstrap") << "/bootstrap"
                                   << "SessionBootstrapScreen" << QVariantMap{} << false;
        QTest::newRow("sign in") << "/signin"
                                 << "SignInScreen" << QVariantMap{} << false;
        QTest::newRow("sign up") << "/signup"
                                 << "SignUpScreen" << QVariantMap{} << false;
        QTest::newRow("chats") << "/chats"
                               << "ChatsScreen" << QVariantMap{} << false;
        QTest::newRow("calls") << "/calls"
                               << "CallsScreen" << QVariantMap{} << false;
        QTest::newRow("share") << "/share"
                               << "ShareTargetScreen" << QVariantMap{} << false;
        QTest::newRow("chat room") << "/chat/room-1"
                                   << "ChatRoomScreen" << QVariantMap{{"roomId", "room-1"}} << true;
        QTest::newRow("own profile") << "/profile"
                                     << "ProfileScreen" << QVariantMap{} << false;
        // A trailing slash adds no empty userId: the page is the own profile with no properties. A
        // chat without a room id is treated differently and ends on the error page.
        QTest::newRow("own profile, trailing slash") << "/profile/"
                                                     << "ProfileScreen" << QVariantMap{} << false;
        QTest::newRow("someone's profile")
            << "/profile/bob"
            << "ProfileScreen" << QVariantMap{{"userId", "bob"}} << false;
        // The query plays no part in choosing the screen, but the page still carries the full
        // location, as the shared location check demands.
        QTest::newRow("query ignored") << "/chats?tab=1"
                                       << "ChatsScreen" << QVariantMap{} << false;
        // The id holds a slash, spaces, a hash sign and non-Latin letters. chatLocation has to
        // encode them so that the id stays one path segment, and match has to decode them back to
        // the same text.
        QTest::newRow("room id with slash and spaces")
            << AppRouter::chatLocation("group/общий чат #1") << "ChatRoomScreen"
            << QVariantMap{{"roomId", "group/общий чат #1"}} << true;
        // A bare percent sign would read as the start of an escape, so this id survives only if it
        // is encoded once and decoded once.
        QTest::newRow("user id with percent sign")
            << AppRouter::profileLocation("100%/x") << "ProfileScreen"
            << QVariantMap{{"userId", "100%/x"}} << false;
    }

    void matchesRoutesInTableOrder() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, properties);
        QFETCH(bool, sliding);

        AppRouter router;
        const RoutePage page = router.match(location);
        QCOMPARE(page.screen, screen);
        QCOMPARE(page.properties, properties);
        QCOMPARE(page.sliding, sliding);
        QCOMPARE(page.location, location);
        QVERIFY(page.source.toString().startsWith("qrc:/Zelk/"));
    }

    void unmatchedLocationShowsErrorPage_data() {
        QTest::addColumn<QString>("location");
        QTest::newRow("unknown") << "/settings";
        // Only one segment may follow /chat, so a second one is an error and is not taken as part
        // of the room id.
        QTest::newRow("too deep") << "/chat/a/b";
        QTest::newRow("missing room id") << "/chat/";
        // Without the leading slash the text is no route, although /chats is one.
        QTest::newRow("not a path") << "chats";
        QTest::newRow("empty") << "";
    }

    void unmatchedLocationShowsErrorPage() {
        QFETCH(QString, location);
        AppRouter router;
        const RoutePage page = router.match(location);
        QCOMPARE(page.screen, "NavigationErrorPage");
        QCOMPARE(page.source, QUrl("qrc:/Zelk/core/NavigationErrorPage.qml"));
        // The message quotes the location that failed, so the error page can show what was asked
        // for.
        QVERIFY(page.properties.value("message").toString().contains(location));
    }

    void startsAtBootstrapUnlessPlatformAsksOtherwise_data() {
        QTest::addColumn<QString>("launch");
        QTest::addColumn<QString>("start");
        QTest::newRow("desktop launch") << ""
                                        << "/bootstrap";
        // A bare root asks for no particular page and is handled like an ordinary launch.
        QTest::newRow("root") << "/"
                              << "/bootstrap";
        QTest::newRow("asked location") << "/share"
                                        << "/share";
    }

    void startsAtBootstrapUnlessPlatformAsksOtherwise() {
        QFETCH(QString, launch);
        QFETCH(QString, start);
        AppRouter router(launch);
        // The spy has to be attached before start(), because the first goRequested is sent from
        // inside that call.
        QSignalSpy go(&router, &AppRouter::goRequested);
        router.start();
        QCOMPARE(router.location(), start);
        QCOMPARE(go.size(), 1);
    }

    void goPushAndBackKeepTheStack() {
        AppRouter router;
        QSignalSpy go(&router, &AppRouter::goRequested);
        QSignalSpy push(&router, &AppRouter::pushRequested);
        QSignalSpy back(&router, &AppRouter::backRequested);
        router.start();

        router.go("/chats");
        router.push(AppRouter::chatLocation("r1"));
        // Pushing the same location twice opens two pages. Their keys must differ, since the
        // location alone cannot tell them apart.
        router.push(AppRouter::chatLocation("r1"));
        QCOMPARE(router.pages().size(), 3);
        QVERIFY(router.pages()[1].key != router.pages()[2].key);
        QVERIFY(router.canGoBack());

        QVERIFY(router.back());
        QVERIFY(router.back());
        QCOMPARE(router.location(), "/chats");
        QVERIFY(!router.canGoBack());
        // With one page left, back() returns false, changes nothing and sends no signal, which is
        // why only two back signals are counted below.
        QVERIFY(!router.back());
        QCOMPARE(router.location(), "/chats");

        router.push("/profile/bob");
        // go() drops the whole stack and not just the top: /chats and the profile above it both
        // give way to /signin.
        router.go("/signin");
        QCOMPARE(router.pages().size(), 1);
        QCOMPARE(router.location(), "/signin");
        // The three go signals are the one from start(), /chats and /signin. The three pushes are
        // the room opened twice and the profile.
        QCOMPARE(go.size(), 3);
        QCOMPARE(push.size(), 3);
        QCOMPARE(back.size(), 2);
        QCOMPARE(go.last()[0].value<RoutePage>().screen, "SignInScreen");
    }

    // Switching conversations from the inbox replaces the open one; from anywhere else a
    // conversation is pushed, so going back returns there.
    void showChatReplacesOnlyTheChatOverTheInbox() {
        AppRouter router;
        QSignalSpy push(&router, &AppRouter::pushRequested);
        QSignalSpy replace(&router, &AppRouter::replaceTopRequested);
        router.go("/chats");
        QCOMPARE(router.openRoomId(), QString());

        // Only the inbox is open, so the first chat is pushed and the stack grows to 2. The next
        // showChat finds a chat right above the inbox and swaps it, so the size stays 2 with one
        // push and one replace.
        router.showChat(AppRouter::chatLocation("a/1"));
        QCOMPARE(router.openRoomId(), "a/1");
        router.showChat(AppRouter::chatLocation("b"));
        QCOMPARE(router.pages().size(), 2);
        QCOMPARE(router.openRoomId(), "b");
        QCOMPARE(push.size(), 1);
        QCOMPARE(replace.size(), 1);
        QCOMPARE(replace.last()[0].value<RoutePage>().properties.value("roomId"), "b");

        router.push("/profile/bob");
        // openRoomId looks at the top page only. Room b is still in the stack, but the profile
        // covers it.
        QCOMPARE(router.openRoomId(), QString());
        router.showChat(AppRouter::chatLocation("c"));
        // The stack is now /chats, b, the profile and c. The chat went on top of the profile, so
        // one step back lands on the profile again.
        QCOMPARE(router.pages().size(), 4);
        QVERIFY(router.back());
        QCOMPARE(router.location(), "/profile/bob");
    }
};

QTEST_GUILESS_MAIN(AppRouterTest)
#include "tst_approuter.moc"
