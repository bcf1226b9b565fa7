#include "zelkcore.h"

#include "core/AppContext.h"
#include "core/ScreenPreloader.h"
#include "core/ServerConfig.h"
#include "core/StartupMemory.h"
#include "core/StartupTrace.h"
#include "notifications/BackgroundPushHandler.h"
#include "platform/DesktopNotifier.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/KeychainSecureStore.h"
#include "platform/PlatformChannels.h"
#include "platform/QtAudioPlayer.h"
#include "platform/QtAudioRecorder.h"
#include "platform/QtCamera.h"
#include "platform/QuickFileDialogs.h"
#include "platform/RememberedWindowGeometry.h"
#include "platform/SettingsPreferences.h"
#include "platform/ShareService.h"
#include "platform/SystemClipboard.h"
#include "platform/WindowAppLifecycle.h"
#include "theme/AppFonts.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QResizeEvent>

namespace zelk {

namespace {
// The item name of the app's entries in the system credential store.
const QString secureStoreService = QStringLiteral("ZELK Messenger");

QQuickWindow* rootWindow(const QQmlApplicationEngine& engine) {
    return qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
}
} // namespace

bool start(QQmlApplicationEngine& engine, std::unique_ptr<ShareService> shareService) {
    auto preferences = std::make_unique<SettingsPreferences>();
    const QUrl serverUrl = ServerConfig::resolveForProcess(*preferences);
    auto lifecycle = std::make_unique<WindowAppLifecycle>();
    WindowAppLifecycle& windowLifecycle = *lifecycle;
    // Owned by the application object: the holders live until the process ends.
    auto* context = new AppContext(
        PlatformLayers{
            .secureStore = std::make_unique<KeychainSecureStore>(secureStoreService),
            .preferences = std::move(preferences),
            .appLifecycle = std::move(lifecycle),
            .clipboard = std::make_unique<SystemClipboard>(),
            .urlOpener = std::make_unique<DesktopUrlOpener>(),
            .desktopNotifier = systemDesktopNotifier(),
            .filePicker = std::make_unique<QuickFileDialogs>(),
            .audioPlayers = std::make_unique<QtAudioPlayers>(),
            .shareService = std::move(shareService),
            .audioRecorders = std::make_unique<QtAudioRecorders>(),
            .camera = std::make_unique<QtCamera>(),
            .channels = &PlatformChannels::instance(),
            .serverUrl = serverUrl,
            .launchLocation = QStringLiteral("/"),
        },
        QCoreApplication::instance());
    if (!start(engine, *context))
        return false;
    windowLifecycle.watch(rootWindow(engine));
    return true;
}

bool start(QQmlApplicationEngine& engine, AppContext& context) {
    startupTrace::mark("engine-created");
    // Desktop Qt has no global audio session to configure: playback shares the system mixer,
    // so there is nothing to apply before the first frame.
    PushMessaging::instance().setBackgroundMessageHandler(handleBackgroundPush);

    AppContext::setCurrent(&context);
    AppFonts::install();
    // The style is fixed for the process before the first engine imports the controls.
    static const bool styled = (QQuickStyle::setStyle(QStringLiteral("Basic")), true);
    Q_UNUSED(styled);
    engine.addImportPath(QStringLiteral("qrc:/"));
    // What the first real screen waits for starts before the root is compiled: the stored
    // session's read, the inbox that follows the session (its contact list leaves as soon as a
    // session is known), the theme, and the two screens the start-up screen hands over to.
    context.sessionProvider();
    context.contactsProvider();
    context.appTheme();
    auto preloader = std::make_unique<ScreenPreloader>(
        engine, *context.appRouter(),
        QStringList{QStringLiteral("/signin"), QStringLiteral("/chats")});
    engine.load(QUrl(QStringLiteral("qrc:/Zelk/PeltoMobileApp.qml")));
    QQuickWindow* window = rootWindow(engine);
    if (!window)
        return false;
    // The engine deletes its root objects first, so the compiled screens go before it.
    preloader.release()->setParent(window);
    releaseStartupMemoryAfterHandover(*context.appRouter());
    startupTrace::mark("root-loaded");
    startupTrace::watchWindow(window);
    // The root window is declared hidden so that it is never seen at another size first.
    RememberedWindowGeometry::attach(*window, context.preferences());
    // Qt lays the content out at the window's size on the resize event that follows showing
    // it; that size given now lets the first real screen be laid out once, at the size it shows.
    QResizeEvent sized(window->size(), QSize());
    QCoreApplication::sendEvent(window, &sized);
    // The credential store answers on a thread of its own, so the stored session has usually
    // been read while the root compiled: taking that answer before the window shows makes its
    // first frame show the first real screen instead of the start-up screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    window->show();
    return true;
}

} // namespace zelk
