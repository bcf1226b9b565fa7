#include "platform/InMemoryPreferences.h"
#include "theme/AppTheme.h"
#include "theme/ThemeModeController.h"
#include "theme/ZelkTheme.h"

#include <QSignalSpy>
#include <QTest>

using Mode = zelk::ThemeModeController::Mode;
using zelk::ThemeModeController;
using zelk::ZelkThemeColors;

namespace {
const QString key = QStringLiteral("zelk_theme_mode");
}

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void restoresStoredMode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Mode>("expected");
        QTest::newRow("light") << "light" << Mode::Light;
        QTest::newRow("dark") << "dark" << Mode::Dark;
        QTest::newRow("system") << "system" << Mode::Dark;
        QTest::newRow("different case") << "Light" << Mode::Dark;
        QTest::newRow("empty") << "" << Mode::Dark;
    }

    void restoresStoredMode() {
        QFETCH(QString, stored);
        QFETCH(Mode, expected);
        zelk::InMemoryPreferences preferences;
        preferences.setString(key, stored);
        QCOMPARE(ThemeModeController(preferences).state(), expected);
        QCOMPARE(preferences.string(key), stored);
    }

    void firstStartIsDarkAndWritesNothing() {
        zelk::InMemoryPreferences preferences;
        ThemeModeController controller(preferences);
        QCOMPARE(controller.state(), Mode::Dark);
        QVERIFY(preferences.entries().isEmpty());
    }

    void toggleTwiceReturnsAndStoresTheMatchingText() {
        zelk::InMemoryPreferences preferences;
        ThemeModeController controller(preferences);
        QSignalSpy changes(&controller, &ThemeModeController::stateChanged);

        controller.toggle();
        QCOMPARE(controller.state(), Mode::Light);
        QCOMPARE(preferences.string(key), "light");
        QCOMPARE(ThemeModeController(preferences).state(), Mode::Light);

        controller.toggle();
        QCOMPARE(controller.state(), Mode::Dark);
        QCOMPARE(preferences.string(key), "dark");
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[1][0].value<Mode>(), Mode::Light);
        QCOMPARE(changes[1][1].value<Mode>(), Mode::Dark);
    }

    void lerpEndsAreTheTwoSets() {
        const ZelkThemeColors light = ZelkThemeColors::light();
        const ZelkThemeColors dark = ZelkThemeColors::dark();
        QCOMPARE(light.lerp(dark, 0), light);
        QCOMPARE(light.lerp(dark, 1), dark);
        QCOMPARE(dark.lerp(light, 1), light);
        QVERIFY(light != dark);

        const ZelkThemeColors middle = light.lerp(dark, 0.5);
        QCOMPARE(middle.pageBackground, QColor::fromRgba(0xFF89857F));
        QCOMPARE(middle.online, light.online);
    }

    void darkThemeCarriesItsOwnControlColours() {
        const zelk::ZelkTheme light = zelk::buildAppTheme();
        const zelk::ZelkTheme dark = zelk::buildDarkAppTheme();
        QVERIFY(!light.dark && dark.dark);
        QCOMPARE(light.accentText, QColor::fromRgba(0xFFDE8644));
        QCOMPARE(dark.accentText, QColor::fromRgba(0xFFFFA76A));
        QCOMPARE(light.inputBorder, QColor::fromRgba(0xFFEAD7C6));
        QCOMPARE(dark.inputBorder, QColor::fromRgba(0xFF4A3B2E));
    }

    void appThemeAnimatesToTheNewMode() {
        zelk::InMemoryPreferences preferences;
        ThemeModeController controller(preferences);
        zelk::AppTheme theme(controller);
        QCOMPARE(theme.current(), zelk::buildDarkAppTheme());
        QSignalSpy frames(&theme, &zelk::AppTheme::changed);

        controller.setMode(Mode::Light);
        QCOMPARE(theme.current(), zelk::buildDarkAppTheme());
        QTRY_COMPARE_WITH_TIMEOUT(theme.current(), zelk::buildAppTheme(), 1000);
        QVERIFY(frames.size() >= 2);
    }
};

QTEST_GUILESS_MAIN(ThemeTest)
#include "tst_theme.moc"
