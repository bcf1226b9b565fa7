#include "PlatformPlugins.h"

#include "BadgeChannel.h"
#include "notifications/PushNotificationsService.h"
#include "platform/PlatformChannels.h"

#if defined(Q_OS_MACOS)
#include "DockTileBadge.h"
#elif defined(Q_OS_LINUX)
#include "UnityLauncherBadge.h"

#include <QGuiApplication>
#endif

void registerPlatformPlugins(zelk::PlatformChannels& channels) {
    // Desktop Qt reaches the credential store, preferences, media and pickers through the
    // app library's own platform layers; only native receivers belong on these channels.
#if defined(Q_OS_MACOS)
    channels.registerHandler(zelk::PushNotificationsService::channel,
                             badgeChannelHandler(showDockTileBadge));
#elif defined(Q_OS_LINUX)
    UnityLauncherBadge launcher(QDBusConnection::sessionBus(), QGuiApplication::desktopFileName());
    channels.registerHandler(
        zelk::PushNotificationsService::channel,
        badgeChannelHandler([launcher](int count) mutable { launcher.show(count); }));
#else
    // No badge receiver here: every update leaves the app library's log line.
    Q_UNUSED(channels);
#endif
}
