/*
 * Records the outcome of a join before emitting `settled`, so that whoever the signal wakes reads
 * the final state.
 */
#include "realtime/JoinWaiter.h"

namespace zelk {

void JoinWaiter::complete() {
    if (m_settled)
        return;
    m_settled = true;
    emit settled();
}

void JoinWaiter::fail(const RealtimeFailure& failure) {
    if (m_settled)
        return;
    m_settled = true;
    m_failure = failure;
    emit settled();
}

} // namespace zelk
