/*
 * Restores a window's geometry from the preferences and records later changes to it. The
 * constructor places the window before it connects any signal, so that placement is not noted as a
 * change. Each move or resize in the normal state updates m_latest and restarts a half-second
 * timer; its timeout, hiding the window and destruction all write m_latest.
 */
#include "platform/RememberedWindowGeometry.h"

#include "platform/Preferences.h"
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace zelk {

void RememberedWindowGeometry::attach(QWindow& window, Preferences& preferences) {
    new RememberedWindowGeometry(window, preferences);
}

RememberedWindowGeometry::RememberedWindowGeometry(QWindow& window, Preferences& preferences)
    : QObject(&window)
    , m_window(window)
    , m_preferences(preferences) {
    place();
    m_storeDelay.setSingleShot(true);
    m_storeDelay.setInterval(500);
    connect(&m_storeDelay, &QTimer::timeout, this, &RememberedWindowGeometry::store);
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, changed, this, &RememberedWindowGeometry::noteGeometry);
    connect(&window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        if (visibility == QWindow::Hidden)
            store();
    });
}

// The window's last geometry is already noted: it cannot be read while the window goes.
RememberedWindowGeometry::~RememberedWindowGeometry() {
    store();
}

void RememberedWindowGeometry::place() {
    const std::optional<QRect> remembered =
        WindowPlacement::fromText(m_preferences.string(preferenceKey()).value_or(QString()));
    // No screen is found when the remembered centre lies outside them all, as after a monitor was
    // unplugged; the window's own screen is used then.
    QScreen* screen = remembered ? QGuiApplication::screenAt(remembered->center()) : nullptr;
    if (!screen)
        screen = m_window.screen();
    const QRect geometry = WindowPlacement::fit(remembered, screen->availableGeometry(),
                                                preferredSize, frameAllowance);
    // A minimum the screen cannot hold would push the window's bottom off it again.
    m_window.setMinimumSize(m_window.minimumSize().boundedTo(geometry.size()));
    m_window.setGeometry(geometry);
    m_latest = geometry;
}

void RememberedWindowGeometry::noteGeometry() {
    // While the window is maximised or minimised m_latest keeps the last normal geometry, so that
    // is what the next run restores.
    if (m_window.windowStates() != Qt::WindowNoState)
        return;
    m_latest = m_window.geometry();
    m_storeDelay.start();
}

void RememberedWindowGeometry::store() {
    m_storeDelay.stop();
    const QString text = WindowPlacement::toText(m_latest);
    // Hiding and destruction can follow each other with the same geometry; the comparison spares
    // the second write.
    if (m_preferences.string(preferenceKey()) != text)
        m_preferences.setString(preferenceKey(), text);
}

} // namespace zelk
