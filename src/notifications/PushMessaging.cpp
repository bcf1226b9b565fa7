/*
 * Holds the process-wide push client: a flag set by initialize and one handler, which
 * deliverBackgroundMessage runs and awaits.
 */
#include "notifications/PushMessaging.h"

namespace zelk {

PushMessaging& PushMessaging::instance() {
    static PushMessaging client;
    return client;
}

QCoro::Task<> PushMessaging::initialize() {
    m_initialized = true;
    co_return;
}

void PushMessaging::setBackgroundMessageHandler(BackgroundMessageHandler handler) {
    // Replaces an earlier handler; an empty function leaves none registered.
    m_backgroundHandler = std::move(handler);
}

QCoro::Task<> PushMessaging::deliverBackgroundMessage(RemoteMessage message) {
    if (!m_backgroundHandler)
        co_return;
    auto handling = m_backgroundHandler(*this, std::move(message));
    co_await std::move(handling);
}

} // namespace zelk
