#pragma once

#include "core/Session.h"
#include "core/async/AsyncLoader.h"
#include "models/AppNotificationsResult.h"
#include "models/Profile.h"
#include "models/ProfileView.h"
#include "zelkcore.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// The values the shared loaders compute from the session. Each gives its empty value without
// any request when the session has no token.
namespace zelk {

class ApiClient;
class AppNotificationsApi;
class RoomsApi;

using AppNotificationsLoader = AsyncLoader<AppNotificationsResult>;
// How often the bell's count is fetched again while the inbox is shown.
constexpr std::chrono::milliseconds appNotificationsRefreshInterval = std::chrono::seconds(45);
using ProfileLoader = AsyncLoader<std::optional<Profile>>;
using ProfileViewLoader = AsyncLoader<std::optional<ProfileView>>;

// The user's in-app notifications; none, with no unread ones, when signed out.
ZELKCORE_EXPORT QCoro::Task<AppNotificationsResult>
loadAppNotifications(const AppNotificationsApi* api, Session session);

// The signed-in user's own profile; nothing when signed out or when the service has none.
// A `profile` member that is not an object throws JsonError.
ZELKCORE_EXPORT QCoro::Task<std::optional<Profile>> loadOwnProfile(ApiClient* api, Session session);

// The profile of `userId` (trimmed) as the signed-in user sees it, opening that user's wall;
// the user's own profile, with posting allowed, when the id is empty or their own.
ZELKCORE_EXPORT QCoro::Task<std::optional<ProfileView>>
loadProfileView(ApiClient* api, const RoomsApi* rooms, Session session, QString userId);

} // namespace zelk
