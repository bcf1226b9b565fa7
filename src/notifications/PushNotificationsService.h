#pragma once

#include "core/Session.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QString>

namespace zelk {

class ApiClient;
class PlatformChannels;

// Push registration and the application badge, one instance for the app
// (`pushNotificationsProvider`). Holds no state: the badge goes to the native side over the
// "zelk/notifications" platform channel, which shows it on the dock or launcher icon.
class ZELKCORE_EXPORT PushNotificationsService {
public:
    static const QString channel;
    static const QString setBadgeCountMethod;
    static constexpr qint64 maxBadgeCount = 9999;

    explicit PushNotificationsService(PlatformChannels& channels);

    // This build has no push service to register with: completes at once, sends nothing.
    QCoro::Task<> registerForSession(ApiClient* apiClient, Session session);

    // Shows `count`, clamped to 0..9999, on the application's icon. Never fails: a missing
    // receiver or a failed call leaves one developer log line and the previous badge.
    QCoro::Task<> setBadgeCount(qint64 count);

private:
    PlatformChannels& m_channels;
};

} // namespace zelk
