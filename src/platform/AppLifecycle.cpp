/*
 * Stores the foreground state and signals real changes only, after storing them.
 */
#include "platform/AppLifecycle.h"

namespace zelk {

void AppLifecycle::setForeground(bool foreground) {
    if (m_foreground == foreground)
        return;
    m_foreground = foreground;
    emit foregroundChanged(foreground);
}

} // namespace zelk
