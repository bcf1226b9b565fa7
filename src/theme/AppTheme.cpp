/*
 * Holds the theme shown now and moves it towards the light or dark one whenever the mode changes.
 * A mode signal sets the two ends of a blend, the animation runs from 0 to 1, and each step
 * recomputes the current theme and tells QML through a single signal. Fonts do not depend on the
 * mode.
 */
#include "theme/AppTheme.h"

#include "core/AppContext.h"
#include "theme/AppFonts.h"
#include "theme/ThemeModeController.h"

#include <QEasingCurve>
#include <QQmlEngine>

namespace zelk {

AppTheme::AppTheme(ThemeModeController& mode, QObject* parent)
    : QObject(parent)
    , m_light(buildAppTheme())
    , m_dark(buildDarkAppTheme())
    , m_current(mode.state() == ThemeModeController::Mode::Light ? m_light : m_dark) {
    m_switch.setDuration(switchDurationMs);
    m_switch.setStartValue(0.0);
    m_switch.setEndValue(1.0);
    m_switch.setEasingCurve(QEasingCurve::Linear);
    connect(&m_switch, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
        m_current = m_from.lerp(m_to, t.toDouble());
        emit changed();
    });
    connect(&mode, &ThemeModeController::stateChanged, this,
            [this](ThemeModeController::Mode, ThemeModeController::Mode next) {
                switchTo(next == ThemeModeController::Mode::Light ? m_light : m_dark);
            });
}

AppTheme* AppTheme::create(QQmlEngine*, QJSEngine*) {
    AppTheme* theme = AppContext::current().appTheme();
    // The context's theme is handed to QML, so ownership is pinned to C++; otherwise the engine
    // could delete an object that it did not make.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void AppTheme::switchTo(const ZelkTheme& target) {
    // A running animation ignores start(), so it is stopped first. The blend then begins at the
    // colours now on screen, and switching back halfway causes no jump.
    m_switch.stop();
    m_from = m_current;
    m_to = target;
    m_switch.start();
}

QString AppTheme::fontFamily() const {
    return AppFonts::family;
}

QFont AppTheme::headlineLarge() const {
    return AppFonts::font(32, QFont::Black);
}

QFont AppTheme::headlineMedium() const {
    return AppFonts::font(28, QFont::ExtraBold);
}

QFont AppTheme::bodyLarge() const {
    return AppFonts::font(16);
}

QFont AppTheme::bodyMedium() const {
    return AppFonts::font(14);
}

} // namespace zelk
