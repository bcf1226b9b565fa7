#pragma once

namespace zelk::server {

class ApiRouter;
class ProfileService;
class RoomService;

// Own profile, follows and opening a user's wall.
class ProfileRoutes {
public:
    ProfileRoutes(ProfileService& profiles, RoomService& rooms);
    void registerOn(ApiRouter& router);

private:
    ProfileService& m_profiles;
    RoomService& m_rooms;
};

} // namespace zelk::server
