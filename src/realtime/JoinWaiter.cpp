#include "realtime/JoinWaiter.h"

namespace zelk {

void JoinWaiter::complete() {
    if (m_settled)
        return;
    m_settled = true;
    emit settled();
}

void JoinWaiter::fail(const QString& text) {
    if (m_settled)
        return;
    m_settled = true;
    m_failure = text;
    emit settled();
}

} // namespace zelk
