/*
 * Keeps the theme mode in step with the preference store: reads it at construction and writes it
 * on every explicit choice. Changes are announced only when the mode really differs.
 */
#include "theme/ThemeModeController.h"

#include "platform/Preferences.h"

namespace zelk {

ThemeModeController::ThemeModeController(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences) {
    restore();
}

void ThemeModeController::restore() {
    const bool light = m_preferences.string(preferenceKey) == QStringLiteral("light");
    // This runs inside the constructor, before anyone can connect, so a new listener must read
    // state() for the starting mode.
    publish(light ? Mode::Light : Mode::Dark);
}

void ThemeModeController::toggle() {
    setMode(m_mode == Mode::Dark ? Mode::Light : Mode::Dark);
}

void ThemeModeController::setMode(Mode mode) {
    publish(mode);
    m_preferences.setString(preferenceKey,
                            mode == Mode::Light ? QStringLiteral("light") : QStringLiteral("dark"));
}

void ThemeModeController::publish(Mode next) {
    if (next == m_mode)
        return;
    const Mode previous = std::exchange(m_mode, next);
    emit stateChanged(previous, next);
}

} // namespace zelk
