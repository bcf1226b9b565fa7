#pragma once

#include "platform/AppLifecycle.h"

namespace zelk {

// An app lifecycle that tests move between the foreground and the background by hand.
class ZELKCORE_EXPORT InMemoryAppLifecycle : public AppLifecycle {
    Q_OBJECT

public:
    explicit InMemoryAppLifecycle(QObject* parent = nullptr)
        : AppLifecycle(parent) {}
    using AppLifecycle::setForeground;
};

} // namespace zelk
