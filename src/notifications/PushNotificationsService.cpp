/*
 * Sends the badge count to the native side through a platform channel, turning standard exceptions
 * from the call into a log line so that callers need not handle them.
 */
#include "notifications/PushNotificationsService.h"

#include "platform/PlatformChannels.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {
Q_LOGGING_CATEGORY(lcBadge, "zelk.badge")
}

const QString PushNotificationsService::channel = u"zelk/notifications"_s;
const QString PushNotificationsService::setBadgeCountMethod = u"setBadgeCount"_s;

PushNotificationsService::PushNotificationsService(PlatformChannels& channels)
    : m_channels(channels) {}

QCoro::Task<> PushNotificationsService::registerForSession(ApiClient*, Session) {
    co_return;
}

QCoro::Task<> PushNotificationsService::setBadgeCount(qint64 count) {
    // Clamped while still 64 bits wide, so the narrowing to int cannot change the value: -3 gives
    // 0, and 12000 gives 9999.
    const int shown = int(std::clamp<qint64>(count, 0, maxBadgeCount));
    try {
        m_channels.invoke(channel, setBadgeCountMethod, {QVariantMap{{u"count"_s, shown}}});
    } catch (const std::exception& failure) {
        qCInfo(lcBadge).noquote() << u"App badge update failed: "_s +
                                         QString::fromUtf8(failure.what());
    }
    co_return;
}

} // namespace zelk
