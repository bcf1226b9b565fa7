/*
 * Drives the static functions of WindowPlacement from data tables: fit, which turns a remembered
 * rectangle or none and a screen's available area into the place to open at, and the conversion to
 * and from the stored text. No window or screen is opened, so the tests run without an application
 * object.
 */
#include "platform/WindowPlacement.h"

#include <QTest>

#include <optional>

using OptionalRect = std::optional<QRect>;
Q_DECLARE_METATYPE(OptionalRect)

namespace {
const QSize preferred(480, 820);
// Left, top, right and bottom. A 1920 x 1040 area therefore leaves 1904 x 992 for the window
// itself.
const QMargins frame(8, 40, 8, 8);
} // namespace

// Where the main window opens for a remembered geometry (or none) on screens of several sizes.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void fitsTheAvailableArea_data() {
        QTest::addColumn<OptionalRect>("remembered");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        const QRect fullHd(0, 0, 1920, 1040);
        const QRect laptop(0, 0, 1366, 736);
        // Centred in the area inside the frame margins: x is 8 + (1904 - 480) / 2 = 720 and y is
        // 40 + (992 - 820) / 2 = 126.
        QTest::newRow("first run, large screen: preferred size, centred")
            << OptionalRect() << fullHd << QRect(720, 126, 480, 820);
        QTest::newRow("first run, 768 px laptop: height shrunk")
            << OptionalRect() << laptop << QRect(443, 40, 480, 688);
        // The area starts at y 32, so the top margin puts the window at 32 + 40 = 72, with 768 -
        // 48 = 720 left for its height.
        QTest::newRow("first run, panel at the top")
            << OptionalRect() << QRect(0, 32, 1280, 768) << QRect(400, 72, 480, 720);
        QTest::newRow("remembered and fitting: kept")
            << OptionalRect(QRect(100, 60, 600, 700)) << fullHd << QRect(100, 60, 600, 700);
        // The right edge may reach 1920 - 8 = 1912 and the bottom 1040 - 8 = 1032, which gives x
        // 1912 - 480 = 1432 and y 1032 - 820 = 212.
        QTest::newRow("remembered past the bottom right: moved in")
            << OptionalRect(QRect(1800, 900, 480, 820)) << fullHd << QRect(1432, 212, 480, 820);
        QTest::newRow("remembered on a bigger screen: shrunk")
            << OptionalRect(QRect(50, 50, 1600, 600)) << laptop << QRect(8, 50, 1350, 600);
        // The height of 700 is cut to 688, which fills the usable height and so forces y to 40.
        QTest::newRow("remembered on a screen now gone: moved onto this one")
            << OptionalRect(QRect(-1500, 200, 480, 700)) << laptop << QRect(8, 40, 480, 688);
        QTest::newRow("screen right of the primary one")
            << OptionalRect(QRect(2000, 100, 480, 820)) << QRect(1920, 0, 1280, 1024)
            << QRect(2000, 100, 480, 820);
    }

    void fitsTheAvailableArea() {
        QFETCH(OptionalRect, remembered);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(zelk::WindowPlacement::fit(remembered, available, preferred, frame), placed);
    }

    void readsTheStoredText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalRect>("geometry");
        QTest::newRow("written form") << "10,20,480,700" << OptionalRect(QRect(10, 20, 480, 700));
        QTest::newRow("negative position")
            << "-1900,-5,480,700" << OptionalRect(QRect(-1900, -5, 480, 700));
        QTest::newRow("spaces") << " 1, 2 ,3,4 " << OptionalRect(QRect(1, 2, 3, 4));
        QTest::newRow("empty") << "" << OptionalRect();
        QTest::newRow("three numbers") << "1,2,3" << OptionalRect();
        QTest::newRow("not a number") << "1,2,wide,4" << OptionalRect();
        QTest::newRow("no size") << "1,2,0,700" << OptionalRect();
    }

    void readsTheStoredText() {
        QFETCH(QString, text);
        QFETCH(OptionalRect, geometry);
        QCOMPARE(zelk::WindowPlacement::fromText(text), geometry);
        // Only a readable geometry can make the round trip. It compares rectangles, not texts,
        // since input with spaces need not come back the same.
        if (geometry)
            QCOMPARE(zelk::WindowPlacement::fromText(zelk::WindowPlacement::toText(*geometry)),
                     geometry);
    }
};

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
