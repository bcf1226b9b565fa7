/*
 * Checks when an app lifecycle reports foreground or background, mostly by comparing the exact
 * sequence of foregroundChanged values that a QSignalSpy collects. One test takes a watched window
 * through showing, minimising, maximising, hiding and destruction, one moves the focus between two
 * windows, and one sets the in-memory lifecycle by hand. The window tests need a platform where
 * windows can be exposed, minimised and activated.
 */
#include "platform/InMemoryAppLifecycle.h"
#include "platform/WindowAppLifecycle.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {
QList<bool> emitted(const QSignalSpy& spy) {
    QList<bool> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toBool();
    return values;
}
} // namespace

// The desktop lifecycle on real windows: only hiding, minimising or losing the window sends
// the app to the background; focus moving to another window does not.
class AppLifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheWindowShownAndNotMinimised() {
        zelk::WindowAppLifecycle lifecycle;
        QVERIFY(lifecycle.isForeground());
        QSignalSpy changes(&lifecycle, &zelk::AppLifecycle::foregroundChanged);

        auto window = std::make_unique<QWindow>();
        window->resize(300, 400);
        // The window is not shown yet, so watching it moves the lifecycle from its initial
        // foreground to background at once.
        lifecycle.watch(window.get());
        QCOMPARE(emitted(changes), QList<bool>{false});

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(lifecycle.isForeground());

        window->showMinimized();
        QTRY_VERIFY(!lifecycle.isForeground());
        window->showNormal();
        QTRY_VERIFY(lifecycle.isForeground());
        window->showMaximized();
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        QVERIFY(lifecycle.isForeground());

        window->hide();
        QTRY_VERIFY(!lifecycle.isForeground());
        window->show();
        QTRY_VERIFY(lifecycle.isForeground());
        window.reset();
        QVERIFY(!lifecycle.isForeground());
        // One value per real change: watched while hidden, shown, minimised, restored, hidden,
        // shown, destroyed. Maximising adds nothing, since the window stays on screen.
        QCOMPARE(emitted(changes), (QList<bool>{false, true, false, true, false, true, false}));
    }

    void anotherWindowTakingTheFocusKeepsTheForeground() {
        QWindow window;
        QWindow other;
        for (QWindow* each : {&window, &other}) {
            each->resize(200, 200);
            each->show();
            QVERIFY(QTest::qWaitForWindowExposed(each));
        }
        zelk::WindowAppLifecycle lifecycle;
        lifecycle.watch(&window);
        // Created after watch(), so the spy holds only what the focus changes cause.
        QSignalSpy changes(&lifecycle, &zelk::AppLifecycle::foregroundChanged);

        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!window.isActive());
        QVERIFY(lifecycle.isForeground());
        QVERIFY(changes.isEmpty());
    }

    void testsMoveTheInMemoryLifecycleByHand() {
        zelk::InMemoryAppLifecycle lifecycle;
        QSignalSpy changes(&lifecycle, &zelk::AppLifecycle::foregroundChanged);
        // It starts in the foreground, so this call changes nothing, and the second false repeats
        // the first: four calls, two signals.
        lifecycle.setForeground(true);
        lifecycle.setForeground(false);
        lifecycle.setForeground(false);
        lifecycle.setForeground(true);
        QCOMPARE(emitted(changes), (QList<bool>{false, true}));
    }
};

QTEST_MAIN(AppLifecycleTest)
#include "tst_applifecycle.moc"
