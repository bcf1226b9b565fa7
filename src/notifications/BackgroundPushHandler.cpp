/*
 * Makes sure the push client is initialised when a background message arrives; the message's
 * content is not used.
 */
#include "notifications/BackgroundPushHandler.h"

#include <QLoggingCategory>

namespace zelk {

namespace {
Q_LOGGING_CATEGORY(lcPush, "zelk.push")
}

QCoro::Task<> handleBackgroundPush(PushMessaging& push, RemoteMessage) {
    try {
        if (!push.isInitialized()) {
            auto initializing = push.initialize();
            // Awaited inside the try block, so a failure of the initialisation task is caught here
            // instead of reaching the awaiting caller.
            co_await std::move(initializing);
        }
    } catch (const std::exception& error) {
        qCDebug(lcPush) << "background push initialisation failed:" << error.what();
    } catch (...) {
        qCDebug(lcPush) << "background push initialisation failed";
    }
}

} // namespace zelk
