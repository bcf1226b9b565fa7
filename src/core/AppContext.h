#pragma once

#include "core/async/SessionLoaders.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/Camera.h"
#include "platform/DesktopNotifier.h"
#include "platform/FilePicker.h"
#include "platform/ShareService.h"
#include "zelkcore.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace zelk {

class ApiClient;
class AppLifecycle;
class AppNotificationsApi;
class AppRouter;
class AppTheme;
class Clipboard;
class DraftFiles;
class InboxController;
class PendingShareController;
class PlatformChannels;
class PushNotificationsService;
class ProfileViewLoaders;
class Preferences;
class RoomsApi;
class SecureStore;
class SessionController;
class SessionRepository;
class ThemeModeController;
class UrlOpener;

// The platform facilities the app runs on; tests pass in-memory ones.
struct ZELKCORE_EXPORT PlatformLayers {
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppLifecycle> appLifecycle;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<UrlOpener> urlOpener;
    // None: the desktop has no notification service the app can reach.
    std::unique_ptr<DesktopNotifier> desktopNotifier;
    // The file, media and save dialogs and the audio players of attachments.
    std::unique_ptr<FilePicker> filePicker;
    std::unique_ptr<AudioPlayers> audioPlayers;
    // None: nothing is shared into the app from outside.
    std::unique_ptr<ShareService> shareService;
    // The microphone of voice messages and the cameras of video notes.
    std::unique_ptr<AudioRecorders> audioRecorders;
    std::unique_ptr<Camera> camera;
    PlatformChannels* channels = nullptr;
    QUrl serverUrl;
    // The location the platform asks for at launch ("/" means the start screen).
    QString launchLocation;
};

// The composition root: creates every shared holder on first use and keeps it until the
// process ends. QML reaches the holders through this one singleton (`AppContext.appRouter`).
// To add a holder: one lazily created member, its accessor and its Q_PROPERTY.
class ZELKCORE_EXPORT AppContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl serverUrl READ serverUrl CONSTANT)
    Q_PROPERTY(zelk::AppLifecycle* appLifecycle READ appLifecycle CONSTANT)
    Q_PROPERTY(zelk::UrlOpener* urlOpener READ urlOpener CONSTANT)
    Q_PROPERTY(zelk::SessionController* sessionProvider READ sessionProvider CONSTANT)
    Q_PROPERTY(zelk::ThemeModeController* themeModeProvider READ themeModeProvider CONSTANT)
    Q_PROPERTY(zelk::AppRouter* appRouter READ appRouter CONSTANT)
    Q_PROPERTY(zelk::AppTheme* theme READ appTheme CONSTANT)
    Q_PROPERTY(zelk::InboxController* contactsProvider READ contactsProvider CONSTANT)
    Q_PROPERTY(
        zelk::AsyncLoaderBase* appNotificationsProvider READ appNotificationsProvider CONSTANT)
    Q_PROPERTY(zelk::AsyncLoaderBase* profileProvider READ profileProvider CONSTANT)
    Q_PROPERTY(zelk::ProfileViewLoaders* profileViewProvider READ profileViewProvider CONSTANT)
    Q_PROPERTY(
        zelk::PendingShareController* pendingShareProvider READ pendingShareProvider CONSTANT)
    Q_PROPERTY(zelk::ShareService* shareService READ shareService CONSTANT)
    Q_MOC_INCLUDE("core/AppRouter.h")
    Q_MOC_INCLUDE("core/SessionController.h")
    Q_MOC_INCLUDE("core/inbox/InboxController.h")
    Q_MOC_INCLUDE("core/async/ProfileViewLoaders.h")
    Q_MOC_INCLUDE("theme/AppTheme.h")
    Q_MOC_INCLUDE("theme/ThemeModeController.h")
    Q_MOC_INCLUDE("platform/AppLifecycle.h")
    Q_MOC_INCLUDE("platform/UrlOpener.h")
    Q_MOC_INCLUDE("share/PendingShareController.h")
    Q_MOC_INCLUDE("platform/ShareService.h")

public:
    explicit AppContext(PlatformLayers platform, QObject* parent = nullptr);
    ~AppContext() override;

    // The context the start-up entry made current; QML's AppContext singleton is this one.
    static AppContext& current();
    static void setCurrent(AppContext* context);
    static AppContext* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QUrl serverUrl() const { return m_serverUrl; }
    SecureStore& secureStore() const { return *m_secureStore; }
    Preferences& preferences() const { return *m_preferences; }
    AppLifecycle* appLifecycle() const { return m_appLifecycle.get(); }
    Clipboard& clipboard() const { return *m_clipboard; }
    UrlOpener* urlOpener() const { return m_urlOpener.get(); }
    DesktopNotifier* desktopNotifier() const { return m_desktopNotifier.get(); }
    // Null where the platform gave none (the benchmarks); their users say so.
    FilePicker* filePicker() const { return m_filePicker.get(); }
    AudioPlayers* audioPlayers() const { return m_audioPlayers.get(); }
    ShareService* shareService() const { return m_shareService.get(); }
    AudioRecorders& audioRecorders() const { return *m_audioRecorders; }
    Camera& camera() const { return *m_camera; }
    PlatformChannels& platformChannels() const { return *m_channels; }

    ApiClient* apiClientProvider();
    SessionRepository* sessionRepositoryProvider();
    SessionController* sessionProvider();
    ThemeModeController* themeModeProvider();
    AppRouter* appRouter();
    AppTheme* appTheme();
    InboxController* contactsProvider();
    PushNotificationsService* pushNotificationsProvider();
    RoomsApi* roomsApiProvider();
    AppNotificationsApi* appNotificationsApiProvider();
    AppNotificationsLoader* appNotificationsProvider();
    ProfileLoader* profileProvider();
    ProfileViewLoaders* profileViewProvider();
    PendingShareController* pendingShareProvider();
    // The conversations' unsent texts; their writes are all on disk once the context ends.
    DraftFiles& draftFiles();

private:
    const std::unique_ptr<SecureStore> m_secureStore;
    const std::unique_ptr<Preferences> m_preferences;
    const std::unique_ptr<AppLifecycle> m_appLifecycle;
    const std::unique_ptr<Clipboard> m_clipboard;
    const std::unique_ptr<UrlOpener> m_urlOpener;
    const std::unique_ptr<DesktopNotifier> m_desktopNotifier;
    const std::unique_ptr<FilePicker> m_filePicker;
    const std::unique_ptr<AudioPlayers> m_audioPlayers;
    const std::unique_ptr<ShareService> m_shareService;
    const std::unique_ptr<AudioRecorders> m_audioRecorders;
    const std::unique_ptr<Camera> m_camera;
    PlatformChannels* const m_channels;
    const QUrl m_serverUrl;
    const QString m_launchLocation;

    // Shared holders, declared after what they use so that they are destroyed first.
    std::unique_ptr<ApiClient> m_apiClient;
    std::unique_ptr<SessionRepository> m_sessionRepository;
    std::unique_ptr<SessionController> m_session;
    std::unique_ptr<ThemeModeController> m_themeMode;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<AppTheme> m_theme;
    std::unique_ptr<RoomsApi> m_roomsApi;
    std::unique_ptr<AppNotificationsApi> m_appNotificationsApi;
    std::unique_ptr<InboxController> m_contacts;
    std::unique_ptr<PushNotificationsService> m_pushNotifications;
    std::unique_ptr<AppNotificationsLoader> m_appNotifications;
    std::unique_ptr<ProfileLoader> m_profile;
    std::unique_ptr<ProfileViewLoaders> m_profileViews;
    std::unique_ptr<PendingShareController> m_pendingShare;
    std::unique_ptr<DraftFiles> m_draftFiles;
};

} // namespace zelk
