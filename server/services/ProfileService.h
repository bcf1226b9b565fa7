#pragma once

#include <QJsonObject>
#include <QString>

namespace zelk::server {

class Database;
class RoomService;

// Public profiles and follows. Following a user adds their wall to the follower's list.
class ProfileService {
public:
    ProfileService(Database& db, RoomService& rooms);

    // The profile as viewerId sees it; throws 404 user_not_found.
    QJsonObject profileJson(const QString& userId, const QString& viewerId) const;
    // Changes the members present in fields (displayName, about, avatarUrl, coverUrl, city,
    // website); a member of another type than text is bad_request.
    void update(const QString& userId, const QJsonObject& fields);
    void follow(const QString& followerId, const QString& followeeId);
    void unfollow(const QString& followerId, const QString& followeeId);

private:
    void requireUser(const QString& userId) const;

    Database& m_db;
    RoomService& m_rooms;
};

} // namespace zelk::server
