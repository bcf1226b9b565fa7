/*
 * Loads a pane width from the preferences, keeps it within bounds and writes it back once changes
 * have paused for half a second. Each real change restarts a single-shot timer whose timeout
 * stores the width.
 */
#include "platform/RememberedPaneWidth.h"

#include "core/AppContext.h"
#include "platform/Preferences.h"

#include <algorithm>

namespace zelk {

RememberedPaneWidth::RememberedPaneWidth(QObject* parent)
    : RememberedPaneWidth(AppContext::current().preferences(), parent) {}

RememberedPaneWidth::RememberedPaneWidth(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences) {
    bool ok = false;
    const int stored = m_preferences.string(preferenceKey()).value_or(QString()).toInt(&ok);
    // Missing or non-numeric text gives 380, and a stored 900 becomes 560.
    m_width = std::clamp(ok ? stored : defaultWidth, minimum(), maximum());
    m_storeDelay.setSingleShot(true);
    m_storeDelay.setInterval(500);
    connect(&m_storeDelay, &QTimer::timeout, this, &RememberedPaneWidth::store);
}

RememberedPaneWidth::~RememberedPaneWidth() {
    // A change still waiting for the timer would otherwise be lost.
    if (m_storeDelay.isActive())
        store();
}

void RememberedPaneWidth::setWidth(int width) {
    const int bounded = std::clamp(width, minimum(), maximum());
    if (bounded == m_width)
        return;
    m_width = bounded;
    m_storeDelay.start();
    emit widthChanged();
}

void RememberedPaneWidth::store() {
    m_storeDelay.stop();
    m_preferences.setString(preferenceKey(), QString::number(m_width));
}

} // namespace zelk
