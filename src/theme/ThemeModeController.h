#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zelk {

class Preferences;

// Observable holder of the chosen theme, light or dark, kept under "zelk_theme_mode" in the
// preference store. Dark until the user picks light; the system appearance plays no part.
class ZELKCORE_EXPORT ThemeModeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.themeModeProvider")
    Q_PROPERTY(Mode state READ state NOTIFY stateChanged)

public:
    enum class Mode { Light, Dark };
    Q_ENUM(Mode)

    static inline const QString preferenceKey = QStringLiteral("zelk_theme_mode");

    explicit ThemeModeController(Preferences& preferences, QObject* parent = nullptr);

    Mode state() const { return m_mode; }

    Q_INVOKABLE void toggle();
    // Publishes the mode at once, then stores it.
    Q_INVOKABLE void setMode(zelk::ThemeModeController::Mode mode);

signals:
    void stateChanged(zelk::ThemeModeController::Mode previous,
                      zelk::ThemeModeController::Mode next);

private:
    void restore();
    void publish(Mode next);

    Preferences& m_preferences;
    Mode m_mode = Mode::Dark;
};

} // namespace zelk
