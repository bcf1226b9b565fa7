#include "zelkcore.h"

#include "core/AppContext.h"
#include "core/ServerConfig.h"
#include "notifications/BackgroundPushHandler.h"
#include "platform/KeychainSecureStore.h"
#include "platform/PlatformChannels.h"
#include "platform/SettingsPreferences.h"
#include "theme/AppFonts.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

namespace zelk {

namespace {
// The item name of the app's entries in the system credential store.
const QString secureStoreService = QStringLiteral("ZELK Messenger");
} // namespace

bool start(QQmlApplicationEngine& engine) {
    auto preferences = std::make_unique<SettingsPreferences>();
    const QUrl serverUrl = ServerConfig::resolveForProcess(*preferences);
    // Owned by the application object: the holders live until the process ends.
    auto* context = new AppContext(
        PlatformLayers{
            .secureStore = std::make_unique<KeychainSecureStore>(secureStoreService),
            .preferences = std::move(preferences),
            .channels = &PlatformChannels::instance(),
            .serverUrl = serverUrl,
            .launchLocation = QStringLiteral("/"),
        },
        QCoreApplication::instance());
    return start(engine, *context);
}

bool start(QQmlApplicationEngine& engine, AppContext& context) {
    // Desktop Qt has no global audio session to configure: playback shares the system mixer,
    // so there is nothing to apply before the first frame.
    PushMessaging::instance().setBackgroundMessageHandler(handleBackgroundPush);

    AppContext::setCurrent(&context);
    AppFonts::install();
    // The style is fixed for the process before the first engine imports the controls.
    static const bool styled = (QQuickStyle::setStyle(QStringLiteral("Basic")), true);
    Q_UNUSED(styled);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Zelk/PeltoMobileApp.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace zelk
