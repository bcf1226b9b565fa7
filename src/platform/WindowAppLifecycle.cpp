/*
 * Maps a window's visibility to the app's foreground state, once when watching begins and again on
 * each change.
 */
#include "platform/WindowAppLifecycle.h"

namespace zelk {

namespace {
bool isOnScreen(QWindow::Visibility visibility) {
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}
} // namespace

void WindowAppLifecycle::watch(QWindow* window) {
    // Otherwise hiding or destroying the previous window would still change the state.
    if (m_window)
        m_window->disconnect(this);
    m_window = window;
    connect(window, &QWindow::visibilityChanged, this,
            [this](QWindow::Visibility visibility) { setForeground(isOnScreen(visibility)); });
    connect(window, &QObject::destroyed, this, [this] { setForeground(false); });
    setForeground(isOnScreen(window->visibility()));
}

} // namespace zelk
