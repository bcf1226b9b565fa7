/*
 * Maps channel names to callables in one process-wide table; invoke picks the handler by channel
 * and leaves the method name for it to interpret.
 */
#include "platform/PlatformChannels.h"

namespace zelk {

PlatformChannels& PlatformChannels::instance() {
    // Built at the first call. The table has no lock, so registering must not overlap use on other
    // threads.
    static PlatformChannels registry;
    return registry;
}

void PlatformChannels::registerHandler(const QString& channel, Handler handler) {
    m_handlers.insert(channel, std::move(handler));
}

bool PlatformChannels::hasHandler(const QString& channel) const {
    return m_handlers.contains(channel);
}

QVariant PlatformChannels::invoke(const QString& channel, const QString& method,
                                  const QVariantList& arguments) const {
    const auto handler = m_handlers.constFind(channel);
    if (handler == m_handlers.cend())
        throw MissingPlatformHandler(channel, method);
    return (*handler)(method, arguments);
}

} // namespace zelk
