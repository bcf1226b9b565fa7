/*
 * Waits for the set delay, then throws the set failure or completes.
 */
#include "platform/InMemoryStep.h"

#include "platform/MediaCaptureFailure.h"

#include <QCoroTimer>

namespace zelk {

QCoro::Task<> InMemoryStep::perform() const {
    // The copy lives in the coroutine frame, so the step's owner may be destroyed during the
    // delay.
    const InMemoryStep step = *this;
    if (step.delay.count() > 0)
        co_await QCoro::sleepFor(step.delay);
    if (step.failure)
        throw MediaCaptureFailure(*step.failure);
}

} // namespace zelk
