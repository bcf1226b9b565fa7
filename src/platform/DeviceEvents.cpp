/*
 * Waits in a loop on one gathered signal, testing the condition again after each, with a single
 * deadline for the whole wait.
 */
#include "platform/DeviceEvents.h"

#include "platform/MediaCaptureFailure.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QPointer>

namespace zelk {

using namespace Qt::StringLiterals;

QCoro::Task<> DeviceEvents::until(std::function<bool()> reached, std::function<void()> check,
                                  std::chrono::milliseconds limit) {
    QPointer self = this;
    const QDeadlineTimer deadline(limit);
    while (!reached()) {
        check();
        // With a limit of 5000 ms, a signal after 2000 ms leaves 3000 for the next round.
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        auto event = qCoro(this, &DeviceEvents::happened, left);
        const auto happenedInTime = co_await std::move(event);
        if (!self)
            throw MediaCaptureFailure(u"device_closed"_s);
        if (!happenedInTime)
            throw MediaCaptureFailure(u"device_timeout"_s);
    }
    // The signal that made `reached()` true may have brought an error too.
    check();
}

} // namespace zelk
