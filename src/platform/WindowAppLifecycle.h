#pragma once

#include "platform/AppLifecycle.h"

#include <QPointer>
#include <QWindow>

namespace zelk {

// The lifecycle of a desktop app: in the foreground while its main window is shown and not
// minimised. Focus plays no part: an unfocused window is still on screen, and X11 reports the
// application as inactive on every focus change.
class ZELKCORE_EXPORT WindowAppLifecycle : public AppLifecycle {
    Q_OBJECT

public:
    explicit WindowAppLifecycle(QObject* parent = nullptr)
        : AppLifecycle(parent) {}

    // Follows `window` from now on; the app is in the background once it is gone.
    void watch(QWindow* window);

private:
    QPointer<QWindow> m_window;
};

} // namespace zelk
