/*
 * Turns a session into the values the loaders show, one coroutine per value, each request carrying
 * the session's token. Another user's profile comes from opening their wall, while the user's own
 * view is built on top of loadOwnProfile. The session and the user id arrive by value, so they
 * survive a suspension; the API pointers must stay valid until the coroutine ends.
 */
#include "core/async/SessionLoaders.h"

#include "api/ApiClient.h"
#include "api/AppNotificationsApi.h"
#include "api/RoomsApi.h"
#include "models/JsonError.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk {

QCoro::Task<AppNotificationsResult> loadAppNotifications(const AppNotificationsApi* api,
                                                         Session session) {
    if (session.authToken.isEmpty())
        co_return AppNotificationsResult{};
    auto request = api->fetch(session.authToken);
    co_return co_await std::move(request);
}

QCoro::Task<std::optional<Profile>> loadOwnProfile(ApiClient* api, Session session) {
    if (session.authToken.isEmpty())
        co_return std::nullopt;
    auto request = api->getJson(u"/v1/profile"_s, session.authToken);
    const QJsonObject body = co_await std::move(request);
    const QJsonValue profile = body.value("profile"_L1);
    // A missing member and an explicit null both mean no profile; a value of another type, say a
    // number, goes on to the throw.
    if (profile.isUndefined() || profile.isNull())
        co_return std::nullopt;
    if (!profile.isObject())
        throw JsonError::wrongMember(u"profile"_s, u"объектом"_s);
    co_return Profile::fromJson(profile.toObject());
}

QCoro::Task<std::optional<ProfileView>> loadProfileView(ApiClient* api, const RoomsApi* rooms,
                                                        Session session, QString userId) {
    if (session.authToken.isEmpty())
        co_return std::nullopt;
    const QString id = userId.trimmed();
    // With session.userId "u7", the id " u7 " trims to "u7" and takes the own-profile path below.
    if (!id.isEmpty() && id != session.userId) {
        auto request = rooms->openWallRoom(session.authToken, id);
        const QJsonObject wall = co_await std::move(request);
        co_return ProfileView::fromWallJson(wall);
    }
    auto loading = loadOwnProfile(api, session);
    const std::optional<Profile> own = co_await std::move(loading);
    if (!own)
        co_return std::nullopt;
    co_return ProfileView::own(*own);
}

} // namespace zelk
