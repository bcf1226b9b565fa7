/*
 * Serves profiles, follows and walls. Changes go to the profile service first, and the reply is
 * then built from a fresh profileJson call, so the client sees the state after its change.
 */
#include "routes/ProfileRoutes.h"

#include "http/ApiRouter.h"
#include "services/ProfileService.h"
#include "services/RoomService.h"

namespace zelk::server {

ProfileRoutes::ProfileRoutes(ProfileService& profiles, RoomService& rooms)
    : m_profiles(profiles)
    , m_rooms(rooms) {}

void ProfileRoutes::registerOn(ApiRouter& router) {
    // Renders userId's profile as viewerId sees it. The handlers hold copies of this lambda,
    // because the local one is gone once registerOn returns.
    const auto profileReply = [this](const QString& userId, const QString& viewerId) {
        return HttpReply::json(
            {{QStringLiteral("profile"), m_profiles.profileJson(userId, viewerId)}});
    };

    router.add("GET", QStringLiteral("/v1/profile"), [=](const ApiRequest& request) {
        return profileReply(request.caller.userId, request.caller.userId);
    });

    router.add("PUT", QStringLiteral("/v1/profile"), [=, this](const ApiRequest& request) {
        m_profiles.update(request.caller.userId, request.jsonObject());
        return profileReply(request.caller.userId, request.caller.userId);
    });

    router.add("POST", QStringLiteral("/v1/profile/{}/follow"),
               [=, this](const ApiRequest& request) {
                   m_profiles.follow(request.caller.userId, request.args[0]);
                   // Answers with the followed user's profile, not the caller's own.
                   return profileReply(request.args[0], request.caller.userId);
               });

    router.add("DELETE", QStringLiteral("/v1/profile/{}/follow"),
               [=, this](const ApiRequest& request) {
                   m_profiles.unfollow(request.caller.userId, request.args[0]);
                   return profileReply(request.args[0], request.caller.userId);
               });

    router.add("POST", QStringLiteral("/v1/rooms/wall/{}"), [this](const ApiRequest& request) {
        const QString& ownerId = request.args[0];
        // Built before ensureWall, so if this throws, no wall is created for that ID.
        const QJsonObject profile = m_profiles.profileJson(ownerId, request.caller.userId);
        m_rooms.ensureWall(ownerId);
        // The room ID follows from the owner's ID alone, which is why ensureWall's outcome is not
        // needed here. canPost is true just for the owner: a visitor opening another user's wall
        // gets false.
        return HttpReply::json({{QStringLiteral("roomId"), RoomService::wallRoomId(ownerId)},
                                {QStringLiteral("profile"), profile},
                                {QStringLiteral("canPost"), ownerId == request.caller.userId}});
    });
}

} // namespace zelk::server
