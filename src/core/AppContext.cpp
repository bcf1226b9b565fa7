/*
 * Creates, owns and hands out the app's shared objects. The platform layers arrive ready-made in
 * the constructor, while controllers, API objects and loaders are built on the first call of their
 * provider and reused afterwards. Providers call one another, so asking for one object also
 * creates what it needs. The start-up code makes a context current, and both C++ code and the QML
 * engine then reach that same one. Creation takes no lock, so the providers belong on a single
 * thread.
 */
#include "core/AppContext.h"

#include "api/ApiClient.h"
#include "api/AppNotificationsApi.h"
#include "api/RoomsApi.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "core/async/ProfileViewLoaders.h"
#include "core/inbox/InboxController.h"
#include "features/chat/DraftFiles.h"
#include "notifications/PushNotificationsService.h"
#include "platform/AppLifecycle.h"
#include "platform/AudioPlayer.h"
#include "platform/Clipboard.h"
#include "platform/DesktopNotifier.h"
#include "platform/FilePicker.h"
#include "platform/PlatformChannels.h"
#include "platform/Preferences.h"
#include "platform/SecureStore.h"
#include "platform/ShareService.h"
#include "platform/UrlOpener.h"
#include "share/PendingShareController.h"
#include "theme/AppTheme.h"
#include "theme/ThemeModeController.h"

#include <QJSEngine>

namespace zelk {

namespace {

// A plain pointer that owns nothing: setCurrent replaces it, and the destructor clears it.
AppContext* currentContext = nullptr;

// Creates the holder on first use. QML reads it but never owns it.
template <typename T, typename Make> T* lazily(std::unique_ptr<T>& holder, Make make) {
    if (!holder) {
        // The holder is still empty while make() runs. A provider that reached itself again
        // through make() would recurse without end, so dependencies between providers must not
        // form a cycle.
        holder = make();
        // Without this mark the QML engine may take over a parentless object returned to it and
        // garbage collect it, and the unique_ptr would then delete it a second time.
        QJSEngine::setObjectOwnership(holder.get(), QJSEngine::CppOwnership);
    }
    return holder.get();
}

} // namespace

AppContext::AppContext(PlatformLayers platform, QObject* parent)
    : QObject(parent)
    , m_secureStore(std::move(platform.secureStore))
    , m_preferences(std::move(platform.preferences))
    , m_appLifecycle(std::move(platform.appLifecycle))
    , m_clipboard(std::move(platform.clipboard))
    , m_urlOpener(std::move(platform.urlOpener))
    , m_desktopNotifier(std::move(platform.desktopNotifier))
    , m_filePicker(std::move(platform.filePicker))
    , m_audioPlayers(std::move(platform.audioPlayers))
    , m_shareService(std::move(platform.shareService))
    , m_audioRecorders(std::move(platform.audioRecorders))
    , m_camera(std::move(platform.camera))
    , m_channels(platform.channels ? platform.channels : &PlatformChannels::instance())
    , m_serverUrl(platform.serverUrl)
    , m_launchLocation(platform.launchLocation) {
    // Only these layers are required. The others, such as the share service, are not checked here
    // and may be null, hence the test further down. The assertion disappears in release builds.
    Q_ASSERT(m_secureStore && m_preferences && m_appLifecycle && m_clipboard && m_urlOpener &&
             m_audioRecorders && m_camera);
    // QML reads the platform's QObjects but never owns them.
    QJSEngine::setObjectOwnership(m_appLifecycle.get(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(m_urlOpener.get(), QJSEngine::CppOwnership);
    if (m_shareService)
        QJSEngine::setObjectOwnership(m_shareService.get(), QJSEngine::CppOwnership);
}

AppContext::~AppContext() {
    // The test lets contexts overlap: if a second one has become current, destroying the first
    // leaves the second in place.
    if (currentContext == this)
        currentContext = nullptr;
}

AppContext& AppContext::current() {
    // This check exists only in debug builds, so setCurrent must have run before the first call;
    // the reference below is formed from the pointer regardless.
    Q_ASSERT_X(currentContext, "AppContext", "the start-up entry has not made a context current");
    return *currentContext;
}

void AppContext::setCurrent(AppContext* context) {
    // The previous context is neither deleted nor told. Passing null leaves no current context.
    currentContext = context;
}

// Has the factory signature that the QML engine uses for singletons. It returns the existing
// context instead of a new one, and the ownership mark keeps the engine from deleting it when the
// engine goes away.
AppContext* AppContext::create(QQmlEngine*, QJSEngine*) {
    AppContext* context = &current();
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

ApiClient* AppContext::apiClientProvider() {
    return lazily(m_apiClient, [this] { return std::make_unique<ApiClient>(m_serverUrl); });
}

SessionRepository* AppContext::sessionRepositoryProvider() {
    return lazily(m_sessionRepository, [this] {
        return std::make_unique<SessionRepository>(*m_secureStore, *m_preferences);
    });
}

SessionController* AppContext::sessionProvider() {
    // Asking for the session also creates the repository, and the repository's holder keeps it for
    // later callers.
    return lazily(m_session, [this] {
        return std::make_unique<SessionController>(*sessionRepositoryProvider());
    });
}

ThemeModeController* AppContext::themeModeProvider() {
    return lazily(m_themeMode,
                  [this] { return std::make_unique<ThemeModeController>(*m_preferences); });
}

AppRouter* AppContext::appRouter() {
    return lazily(m_router, [this] { return std::make_unique<AppRouter>(m_launchLocation); });
}

AppTheme* AppContext::appTheme() {
    return lazily(m_theme, [this] { return std::make_unique<AppTheme>(*themeModeProvider()); });
}

InboxController* AppContext::contactsProvider() {
    // The outer test makes followSession run only once, right after creation. By then the holder
    // is filled, so code that asks for this provider during the call gets the same controller.
    if (!m_contacts) {
        lazily(m_contacts, [this] {
            return std::make_unique<InboxController>(*apiClientProvider(), *sessionProvider());
        });
        m_contacts->followSession();
    }
    return m_contacts.get();
}

PushNotificationsService* AppContext::pushNotificationsProvider() {
    if (!m_pushNotifications)
        m_pushNotifications = std::make_unique<PushNotificationsService>(*m_channels);
    return m_pushNotifications.get();
}

RoomsApi* AppContext::roomsApiProvider() {
    // RoomsApi is not a QObject, so lazily cannot be used: setting the ownership needs one.
    if (!m_roomsApi)
        m_roomsApi = std::make_unique<RoomsApi>(apiClientProvider());
    return m_roomsApi.get();
}

AppNotificationsApi* AppContext::appNotificationsApiProvider() {
    if (!m_appNotificationsApi)
        m_appNotificationsApi = std::make_unique<AppNotificationsApi>(apiClientProvider());
    return m_appNotificationsApi.get();
}

AppNotificationsLoader* AppContext::appNotificationsProvider() {
    return lazily(m_appNotifications, [this] {
        // The callback looks up the API object each time it runs, so that object is created no
        // earlier than its first use. It captures this, so the loader must not outlive the
        // context.
        auto loader =
            std::make_unique<AppNotificationsLoader>(*sessionProvider(), [this](Session session) {
                return loadAppNotifications(appNotificationsApiProvider(), std::move(session));
            });
        // Set before the loader is handed out, so callers get it with its interval in place. The
        // profile loader below is given none.
        loader->setRefreshInterval(appNotificationsRefreshInterval);
        return loader;
    });
}

ProfileLoader* AppContext::profileProvider() {
    return lazily(m_profile, [this] {
        return std::make_unique<ProfileLoader>(*sessionProvider(), [this](Session session) {
            return loadOwnProfile(apiClientProvider(), std::move(session));
        });
    });
}

ProfileViewLoaders* AppContext::profileViewProvider() {
    return lazily(m_profileViews, [this] {
        // The rooms API is built over the same ApiClient that is passed here, so both share one
        // client whichever provider runs first.
        return std::make_unique<ProfileViewLoaders>(*apiClientProvider(), *roomsApiProvider(),
                                                    *sessionProvider());
    });
}

PendingShareController* AppContext::pendingShareProvider() {
    return lazily(m_pendingShare, [] { return std::make_unique<PendingShareController>(); });
}

DraftFiles& AppContext::draftFiles() {
    if (!m_draftFiles)
        m_draftFiles = std::make_unique<DraftFiles>();
    // A reference can be returned because the holder is filled by now; it stays valid as long as
    // the context keeps the object.
    return *m_draftFiles;
}

} // namespace zelk
