/*
 * Opens real windows through RememberedWindowGeometry::attach and compares their geometry with the
 * usable screen area and with the text kept in InMemoryPreferences. Each test has its own
 * preferences, so one that needs an earlier run either opens a second window on the same object or
 * stores the text itself. Windows are attached before they are shown, and their geometry is read
 * only after they are exposed. The platform has to offer screens named "laptop" and "monitor".
 */
#include "platform/InMemoryPreferences.h"
#include "platform/RememberedWindowGeometry.h"
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

using zelk::RememberedWindowGeometry;

namespace {
// A window placed and followed the way the app's main window is.
std::unique_ptr<QWindow> openWindow(zelk::Preferences& preferences) {
    auto window = std::make_unique<QWindow>();
    RememberedWindowGeometry::attach(*window, preferences);
    window->show();
    return window;
}

QRect usableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(
        RememberedWindowGeometry::frameAllowance);
}

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A missing entry reads as an empty string, so a test can poll this before the first write has
// happened.
QString stored(const zelk::Preferences& preferences) {
    return preferences.string(RememberedWindowGeometry::preferenceKey()).value_or(QString());
}
} // namespace

// On a 600 px laptop screen, lower than the window's preferred height and its minimum, the
// first run must shrink the window to fit; later runs reopen it where it was left, on
// whichever screen that was.
class RememberedWindowGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // The offscreen platform makes the first screen by name the primary one.
    void initTestCase() {
        // usableArea() measures the primary screen, so the size checks depend on this. Without a
        // "laptop" screen the lookup gives nullptr and the run stops here.
        QCOMPARE(QGuiApplication::primaryScreen(), screenNamed(QStringLiteral("laptop")));
    }

    void firstRunFitsTheScreen() {
        zelk::InMemoryPreferences preferences;
        QWindow window;
        // The usable height is lower than this minimum of 560, so attach has to lower the minimum
        // to it, while the width of 360 stays.
        window.setMinimumSize({360, 560});
        RememberedWindowGeometry::attach(window, preferences);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(usableArea().contains(window.geometry()),
                 qPrintable(zelk::WindowPlacement::toText(window.geometry())));
        QCOMPARE(window.width(),
                 std::min(RememberedWindowGeometry::preferredSize.width(), usableArea().width()));
        QCOMPARE(window.height(), usableArea().height());
        QCOMPARE(window.minimumSize(), QSize(360, usableArea().height()));
    }

    void nextRunOpensWhereTheWindowWasLeft() {
        zelk::InMemoryPreferences preferences;
        auto window = openWindow(preferences);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect moved(30, 50, 400, 500);
        window->setGeometry(moved);
        // Polls because the write follows the move with a delay.
        QTRY_COMPARE(stored(preferences), zelk::WindowPlacement::toText(moved));

        // Moved again and closed before the delayed write: the last geometry is kept.
        const QRect last(40, 60, 420, 520);
        // The height goes from 500 to 520, so this signal shows that the window has taken the last
        // geometry before it is destroyed.
        QSignalSpy resized(window.get(), &QWindow::heightChanged);
        window->setGeometry(last);
        QTRY_VERIFY(!resized.isEmpty());
        // Destroying the window has to write the pending geometry at once, as the next comparison
        // does not wait.
        window.reset();
        QCOMPARE(stored(preferences), zelk::WindowPlacement::toText(last));

        window = openWindow(preferences);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->geometry(), last);
    }

    void maximisingKeepsTheNormalGeometry() {
        zelk::InMemoryPreferences preferences;
        auto window = openWindow(preferences);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect normal = window->geometry();
        window->showMaximized();
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        window->close();
        // Compared without waiting, so close() must already have stored the geometry from before
        // maximising, not the maximised one.
        QCOMPARE(stored(preferences), zelk::WindowPlacement::toText(normal));
    }

    void geometryFromALargerScreenIsFitted() {
        zelk::InMemoryPreferences preferences;
        // The numbers are x, y, width and height. The width of 700 fits and is kept, while the
        // height of 900 is cut to the usable height.
        preferences.setString(RememberedWindowGeometry::preferenceKey(),
                              QStringLiteral("300,200,700,900"));
        const auto window = openWindow(preferences);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY2(usableArea().contains(window->geometry()),
                 qPrintable(zelk::WindowPlacement::toText(window->geometry())));
        QCOMPARE(window->size(), QSize(700, usableArea().height()));
    }

    void geometryOnTheOtherScreenStaysThere() {
        QScreen* monitor = screenNamed(QStringLiteral("monitor"));
        QVERIFY(monitor);
        // Counting from the monitor's left edge puts the window 300 px inside it, wherever the
        // platform places that screen.
        const QRect remembered(monitor->geometry().x() + 300, 100, 480, 820);
        zelk::InMemoryPreferences preferences;
        preferences.setString(RememberedWindowGeometry::preferenceKey(),
                              zelk::WindowPlacement::toText(remembered));
        const auto window = openWindow(preferences);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->geometry(), remembered);
        QTRY_COMPARE(window->screen(), monitor);
    }
};

QTEST_MAIN(RememberedWindowGeometryTest)
#include "tst_rememberedwindowgeometry.moc"
