#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

namespace zelk {

// Gathers the change and error signals of a Qt media object, so that one wait can resume on
// whichever comes first. Owned by the object whose devices it watches.
class ZELKCORE_EXPORT DeviceEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    template <typename Sender, typename Signal> void listen(const Sender* sender, Signal signal) {
        connect(sender, signal, this, &DeviceEvents::happened);
    }

    // Resumes once `reached()` holds. `check()` throws the device's failure when it has one;
    // MediaCaptureFailure "device_timeout" after `limit`, "device_closed" when the owner goes.
    QCoro::Task<> until(std::function<bool()> reached, std::function<void()> check,
                        std::chrono::milliseconds limit);

signals:
    void happened();
};

} // namespace zelk
