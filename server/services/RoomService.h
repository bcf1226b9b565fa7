#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelk::server {

class Database;
class RoomEvents;

struct Room {
    QString roomId;
    QString kind; // "direct", "group" or "wall"
    QString title;
    QString about;
    QString avatarUrl;
    QString createdBy;
};

// Rooms, their members and topics, and who may read, post in and manage each room.
class RoomService {
public:
    RoomService(Database& db, RoomEvents& events);

    static QString directRoomId(const QString& userA, const QString& userB);
    static QString wallRoomId(const QString& ownerId);

    std::optional<Room> find(const QString& roomId) const;
    // Throws 404 room_not_found.
    Room require(const QString& roomId) const;

    // Every user has a wall; created with the account.
    void ensureWall(const QString& ownerId);
    // The direct room of the two users, created on first use.
    QString openDirect(const QString& callerId, const QString& otherId);
    QString createGroup(const QString& creatorId, const QString& title,
                        const QStringList& memberIds);
    void updateGroup(const QString& roomId, const QString& title, const QString& about,
                     const std::optional<QString>& avatarUrl);
    // Adds userId as a member; also lifts an earlier removal.
    void addMember(const QString& roomId, const QString& userId);
    // Announced on RoomEvents; the removed person cannot join by invitation until added again.
    void removeMember(const QString& roomId, const QString& userId);
    // The invitation: whoever knows a group's id joins it, except a person removed from it.
    // Throws 404 room_not_found for anything but a group, 403 forbidden for a removed person.
    Room joinByInvitation(const QString& roomId, const QString& userId);
    void addFollower(const QString& wallRoomId, const QString& userId);
    void removeFollower(const QString& wallRoomId, const QString& userId);

    bool isMember(const QString& roomId, const QString& userId) const;
    // Members read their rooms and everyone reads walls; false for an unknown room.
    bool canRead(const QString& roomId, const QString& userId) const;
    // Members of a direct or group room (not the followers of a wall).
    QStringList memberIds(const QString& roomId) const;
    QJsonObject groupJson(const Room& room) const;

    // Throw 403 forbidden (404 room_not_found for an unknown room).
    Room requireReadable(const QString& roomId, const QString& userId) const;
    Room requirePostable(const QString& roomId, const QString& userId) const;
    Room requireGroupOwner(const QString& roomId, const QString& userId) const;

    QJsonObject topicsJson(const Room& room) const;
    QJsonObject createTopic(const Room& room, const QString& title, const QString& creatorId);
    bool topicExists(const QString& roomId, const QString& topicId) const;

private:
    struct RoomAccess {
        Room room;
        bool isMember = false;
    };
    // The room and whether userId is a member (not a follower), in one lookup; throws 404.
    RoomAccess requireAccess(const QString& roomId, const QString& userId) const;
    void insertMember(const QString& roomId, const QString& userId, const QString& role);

    Database& m_db;
    RoomEvents& m_events;
};

} // namespace zelk::server
