#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QString>

#include <memory>

namespace zelk {

// One notice on the desktop's notification service.
struct DesktopNotification {
    // Notices shown under the same key replace each other (one per conversation).
    QString key;
    QString title;
    QString body;
};

// The desktop's notification service: shows notices outside the app's window and tells when
// the user activates one.
class ZELKCORE_EXPORT DesktopNotifier : public QObject {
    Q_OBJECT

public:
    // Shows `notification`, replacing the one shown earlier under its key. Never blocks and
    // never fails outward: without a service nothing is shown.
    virtual void show(const DesktopNotification& notification) = 0;

signals:
    // The user activated the notice shown under `key`.
    void activated(const QString& key);

protected:
    explicit DesktopNotifier(QObject* parent = nullptr)
        : QObject(parent) {}
};

// The notification service of the desktop the app runs on; none where the platform has none
// the app can reach.
ZELKCORE_EXPORT std::unique_ptr<DesktopNotifier> systemDesktopNotifier();

} // namespace zelk
