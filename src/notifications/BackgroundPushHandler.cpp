#include "notifications/BackgroundPushHandler.h"

#include <QLoggingCategory>

namespace zelk {

namespace {
Q_LOGGING_CATEGORY(lcPush, "zelk.push")
}

QCoro::Task<> handleBackgroundPush(PushMessaging& push, RemoteMessage) {
    try {
        if (!push.isInitialized())
            co_await push.initialize();
    } catch (const std::exception& error) {
        qCDebug(lcPush) << "background push initialisation failed:" << error.what();
    } catch (...) {
        qCDebug(lcPush) << "background push initialisation failed";
    }
}

} // namespace zelk
