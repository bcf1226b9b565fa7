#pragma once

#include "platform/DesktopNotifier.h"

#include <QList>

namespace zelk {

// A desktop notifier for tests: it records what it would have shown, and a test activates a
// notice by hand.
class ZELKCORE_EXPORT InMemoryDesktopNotifier : public DesktopNotifier {
    Q_OBJECT

public:
    explicit InMemoryDesktopNotifier(QObject* parent = nullptr)
        : DesktopNotifier(parent) {}

    void show(const DesktopNotification& notification) override { m_shown.append(notification); }
    QList<DesktopNotification> shown() const { return m_shown; }
    void activate(const QString& key) { emit activated(key); }

private:
    QList<DesktopNotification> m_shown;
};

} // namespace zelk
