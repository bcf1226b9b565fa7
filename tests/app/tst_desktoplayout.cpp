/*
 * Starts the root window on an in-memory platform, resizes it across the two-pane threshold and
 * checks that the router's stack stays put while the view rearranges itself. Each test drives the
 * router and then compares what the router holds (its location and pages) with what the view
 * shows: its depth, and the room found either on the top frame or in the pane beside the inbox.
 * Set-up waits until start-up has reached the sign-in page, because a test that navigated earlier
 * would compete with that hand-over.
 */
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "support/InMemoryPlatform.h"
#include "support/WarningLog.h"
#include "zelkcore.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using zelk::AppRouter;

// The app's window on a 1280 x 800 screen: the inbox and a conversation side by side once the
// window is wide, one column below that, and the router's stack the same either way.
class DesktopLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<zelk::AppContext> m_context;
    // Declared after the context so that the QML objects go first, even without cleanup().
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::optional<zelk::test::WarningLog> m_warnings;

    QQuickWindow* window() const {
        return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    }
    // Looked up by objectName, so the name in the QML has to stay the same.
    QQuickItem* routerView() const { return window()->findChild<QQuickItem*>("routerView"); }
    AppRouter& router() const { return *m_context->appRouter(); }
    QQuickItem* topFrame() const {
        return routerView()->property("currentItem").value<QQuickItem*>();
    }

    // The room of the conversation on the top frame's own screen, or beside the inbox.
    QString fullPageRoom() const {
        // The frame's first child carries the loaded screen in its "item" property. With no frame,
        // no loaded screen or no roomId the result is an empty string, so callers can poll it
        // during a page change.
        QQuickItem* frame = topFrame();
        const auto children = frame ? frame->childItems() : QList<QQuickItem*>{};
        auto* screen =
            children.isEmpty() ? nullptr : children.first()->property("item").value<QObject*>();
        return screen ? screen->property("roomId").toString() : QString();
    }
    // A hidden pane counts as empty even if it still holds a screen, so a room reported here is
    // one the user sees beside the inbox.
    QString paneRoom() const {
        QQuickItem* frame = topFrame();
        auto* pane = frame ? frame->findChild<QQuickItem*>("conversationPane") : nullptr;
        auto* screen =
            pane && pane->isVisible() ? pane->property("item").value<QObject*>() : nullptr;
        return screen ? screen->property("roomId").toString() : QString();
    }
    bool emptyPaneShown() const {
        auto* empty = topFrame()->findChild<QQuickItem*>("conversationPaneEmpty");
        return empty && empty->isVisible();
    }
    QStringList stack() const {
        QStringList locations;
        for (const zelk::RoutePage& page : router().pages())
            locations << page.location;
        return locations;
    }

private slots:
    void init() {
        // The log comes first so that it also covers warnings raised while the root object loads.
        m_warnings.emplace();
        m_context = std::make_unique<zelk::AppContext>(
            zelk::test::inMemoryPlatform(QUrl(QStringLiteral("http://127.0.0.1:1"))));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(zelk::start(*m_engine, *m_context));
        // Key presses and active focus need an active window; the Escape step below depends on it.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTRY_COMPARE(router().location(), QStringLiteral("/signin"));
    }

    void cleanup() {
        // The engine's objects use the context, so they are destroyed before it; the log stays
        // until both are gone.
        m_engine.reset();
        m_context.reset();
        m_warnings.reset();
    }

    void firstWindowHasRoomForTwoPanes() {
        QVERIFY2(window()->width() >= 900, qPrintable(QString::number(window()->width())));
        QVERIFY(routerView()->property("wide").toBool());
        router().go(QStringLiteral("/chats"));
        QTRY_VERIFY(emptyPaneShown());
    }

    void resizingAcrossTheThresholdKeepsTheOpenChat() {
        router().go(QStringLiteral("/chats"));
        router().showChat(AppRouter::chatLocation(QStringLiteral("room-1")));
        QTRY_COMPARE(paneRoom(), QStringLiteral("room-1"));
        // The inbox and room-1. This list is the reference for both resizes below.
        const QStringList opened = stack();
        QCOMPARE(opened.size(), 2);

        window()->setWidth(700);
        QTRY_COMPARE(fullPageRoom(), QStringLiteral("room-1"));
        QCOMPARE(stack(), opened);
        // In one column each of the two router pages has a frame of its own, so the depth is 2. At
        // 1100 wide the inbox and the conversation share a frame: the depth drops to 1 while the
        // stack still has two pages.
        QCOMPARE(routerView()->property("depth").toInt(), 2);

        window()->setWidth(1100);
        QTRY_COMPARE(paneRoom(), QStringLiteral("room-1"));
        QCOMPARE(routerView()->property("depth").toInt(), 1);
        QCOMPARE(stack(), opened);

        // Another row takes the open conversation's place.
        router().showChat(AppRouter::chatLocation(QStringLiteral("room-2")));
        QTRY_COMPARE(paneRoom(), QStringLiteral("room-2"));
        // Still 2, not 3: room-2 replaced room-1 instead of being put on top of it.
        QCOMPARE(stack().size(), 2);

        // Escape closes the conversation and leaves the quiet pane.
        QTRY_VERIFY(window()->activeFocusItem());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(router().location(), QStringLiteral("/chats"));
        QTRY_VERIFY(emptyPaneShown());
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    // In one column another room replaces the open one in the same screen, and back still
    // returns to the inbox.
    void narrowWindowSwitchesRoomsInTheSameScreen() {
        window()->setWidth(700);
        QTRY_VERIFY(!routerView()->property("wide").toBool());
        router().go(QStringLiteral("/chats"));
        router().showChat(AppRouter::chatLocation(QStringLiteral("room-1")));
        QTRY_COMPARE(fullPageRoom(), QStringLiteral("room-1"));
        // A guarded pointer: if the switch destroyed the frame, this would become null and the
        // comparison below would fail.
        const QPointer<QQuickItem> frame = topFrame();

        router().showChat(AppRouter::chatLocation(QStringLiteral("room-2")));
        // Compared once, without polling: the switch has to be done when showChat() returns.
        QCOMPARE(fullPageRoom(), QStringLiteral("room-2"));
        QCOMPARE(topFrame(), frame.data());
        QCOMPARE(stack().size(), 2);
        QVERIFY(router().back());
        QTRY_COMPARE(routerView()->property("depth").toInt(), 1);
        QCOMPARE(router().location(), QStringLiteral("/chats"));
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    // A conversation opened from a profile goes over it, and back returns to the profile.
    void otherRoutesKeepTheirFullPages() {
        router().go(QStringLiteral("/chats"));
        router().showChat(AppRouter::chatLocation(QStringLiteral("room-1")));
        QTRY_COMPARE(paneRoom(), QStringLiteral("room-1"));
        router().push(AppRouter::profileLocation(QStringLiteral("bob")));
        router().showChat(AppRouter::chatLocation(QStringLiteral("room-3")));
        QTRY_COMPARE(fullPageRoom(), QStringLiteral("room-3"));
        // Three frames: the inbox with room-1 beside it, the profile, and room-3 over the profile.
        // Going back removes the last and leaves two.
        QCOMPARE(routerView()->property("depth").toInt(), 3);
        QVERIFY(router().back());
        QCOMPARE(router().location(), AppRouter::profileLocation(QStringLiteral("bob")));
        QTRY_COMPARE(routerView()->property("depth").toInt(), 2);
    }
};

// Creates the application and runs the private slots in the order they are declared. The class
// lives in a source file, so its moc file has to be included after it.
QTEST_MAIN(DesktopLayoutTest)
#include "tst_desktoplayout.moc"
