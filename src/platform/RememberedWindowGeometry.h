#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QRect>
#include <QTimer>

class QWindow;

namespace zelk {

class Preferences;

// Keeps the main window's size and position between runs in the preferences. Before the
// window is first shown it opens where it was left, or at its preferred size in the middle of
// the screen, fitted to the screen's available area; afterwards each new size or position of
// the window in its normal state (not maximised, full-screen or minimised) is stored.
class ZELKCORE_EXPORT RememberedWindowGeometry : public QObject {
    Q_OBJECT

public:
    // Wide enough for the inbox and a conversation side by side.
    static constexpr QSize preferredSize{1120, 760};
    static constexpr QMargins frameAllowance{8, 40, 8, 8};
    static QString preferenceKey() { return QStringLiteral("zelk_window_geometry"); }

    // Places the hidden `window` now and follows it; owned by the window, it needs
    // `preferences` until the window is destroyed.
    static void attach(QWindow& window, Preferences& preferences);

    ~RememberedWindowGeometry() override;

private:
    RememberedWindowGeometry(QWindow& window, Preferences& preferences);

    void place();
    void noteGeometry();
    void store();

    QWindow& m_window;
    Preferences& m_preferences;
    QRect m_latest;
    // A drag moves the window many times a second: only its end is written.
    QTimer m_storeDelay;
};

} // namespace zelk
