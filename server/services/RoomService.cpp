/*
 * Keeps rooms, their members and topics in the database and decides who may read, post and manage.
 * Direct rooms, groups and walls share the rooms table, and followers of a wall share room_members
 * with real members, told apart only by role, so membership queries have to exclude the follower
 * role. Direct and wall ids are computed from user ids, which lets a room be found without a
 * search, while group ids are random. Writes that belong together run in one transaction, which
 * nests when the caller already has one open. The require methods return the room or throw the
 * ApiError for the client.
 */
#include "services/RoomService.h"

#include "Clock.h"
#include "RandomBytes.h"
#include "http/ApiError.h"
#include "services/RoomEvents.h"
#include "storage/Database.h"

#include <QJsonArray>

namespace zelk::server {

namespace {

// These texts are stored in rooms.kind and room_members.role, so changing one would stop existing
// rows from matching.
const QString kDirect = QStringLiteral("direct");
const QString kGroup = QStringLiteral("group");
const QString kWall = QStringLiteral("wall");
const QString kOwner = QStringLiteral("owner");
const QString kMember = QStringLiteral("member");
const QString kFollower = QStringLiteral("follower");

} // namespace

// Both references are kept, so the database and the events object must outlive the service.
RoomService::RoomService(Database& db, RoomEvents& events)
    : m_db(db)
    , m_events(events) {}

QString RoomService::directRoomId(const QString& userA, const QString& userB) {
    // Sorting the ids gives both users the same room whoever opens it: (bob, ann) and (ann, bob)
    // both give direct_ann__bob.
    const bool ordered = userA < userB;
    return QStringLiteral("direct_") + (ordered ? userA : userB) + QStringLiteral("__") +
           (ordered ? userB : userA);
}

QString RoomService::wallRoomId(const QString& ownerId) {
    return QStringLiteral("wall_") + ownerId;
}

std::optional<Room> RoomService::find(const QString& roomId) const {
    SqlRows query = m_db.exec(QStringLiteral("SELECT room_id, kind, title, about, avatar_url, "
                                             "created_by FROM rooms WHERE room_id = ?"),
                              {roomId});
    if (!query.next())
        return std::nullopt;
    // Room is filled by position, so the SELECT must list the columns in the order of the struct's
    // fields. requireAccess depends on the same order.
    return Room{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                query.value(3).toString(), query.value(4).toString(), query.value(5).toString()};
}

Room RoomService::require(const QString& roomId) const {
    std::optional<Room> room = find(roomId);
    if (!room)
        throw ApiError::notFound(QStringLiteral("room_not_found"));
    return *room;
}

void RoomService::ensureWall(const QString& ownerId) {
    const QString roomId = wallRoomId(ownerId);
    m_db.transaction([&] {
        // Looked up inside the transaction, whose BEGIN IMMEDIATE already holds the write lock, so
        // no other connection can create the wall between the check and the insert. The return
        // leaves only the lambda, and calling again for an existing wall changes nothing.
        if (find(roomId))
            return;
        m_db.exec(QStringLiteral("INSERT INTO rooms (room_id, kind, created_by, created_at) "
                                 "VALUES (?, ?, ?, ?)"),
                  {roomId, kWall, ownerId, nowIso()});
        // The room row has to come first, because room_members refers to rooms and to users; the
        // owner's account must exist by now as well.
        insertMember(roomId, ownerId, kOwner);
    });
}

// Takes two different users, since room_members holds one row per room and user. An existing room
// is returned as it is, with its first created_by, whichever of the two calls.
QString RoomService::openDirect(const QString& callerId, const QString& otherId) {
    const QString roomId = directRoomId(callerId, otherId);
    m_db.transaction([&] {
        if (find(roomId))
            return;
        m_db.exec(QStringLiteral("INSERT INTO rooms (room_id, kind, created_by, created_at) "
                                 "VALUES (?, ?, ?, ?)"),
                  {roomId, kDirect, callerId, nowIso()});
        insertMember(roomId, callerId, kMember);
        insertMember(roomId, otherId, kMember);
    });
    return roomId;
}

QString RoomService::createGroup(const QString& creatorId, const QString& title,
                                 const QStringList& memberIds) {
    // Knowing this id is enough to join through joinByInvitation, so it is random and not derived
    // from the members.
    const QString roomId = QStringLiteral("group_") + randomHex(8);
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("INSERT INTO rooms (room_id, kind, title, created_by, "
                                 "created_at) VALUES (?, ?, ?, ?, ?)"),
                  {roomId, kGroup, title, creatorId, nowIso()});
        insertMember(roomId, creatorId, kOwner);
        // The creator may appear in the list and is skipped, having been added as owner above. Any
        // other id must be a known user and appear once: insertMember is a plain INSERT, and a
        // failure undoes the whole group.
        for (const QString& memberId : memberIds) {
            if (memberId != creatorId)
                insertMember(roomId, memberId, kMember);
        }
    });
    return roomId;
}

// Title and about are overwritten on each call, while an absent avatarUrl keeps the stored picture
// and an empty one clears it. Neither the room's kind nor the caller's rights are looked at here;
// requireGroupOwner covers both. An unknown room matches no row and passes silently.
void RoomService::updateGroup(const QString& roomId, const QString& title, const QString& about,
                              const std::optional<QString>& avatarUrl) {
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("UPDATE rooms SET title = ?, about = ? WHERE room_id = ?"),
                  {title, about, roomId});
        if (avatarUrl) {
            m_db.exec(QStringLiteral("UPDATE rooms SET avatar_url = ? WHERE room_id = ?"),
                      {*avatarUrl, roomId});
        }
    });
}

void RoomService::addMember(const QString& roomId, const QString& userId) {
    m_db.transaction([&] {
        // The removal mark is dropped even if the user is already a member, so it cannot block a
        // later join.
        m_db.exec(QStringLiteral("DELETE FROM removed_members WHERE room_id = ? AND user_id = ?"),
                  {roomId, userId});
        // An existing member keeps their role and joined_at; the check is needed because
        // insertMember fails on a second row.
        if (!isMember(roomId, userId))
            insertMember(roomId, userId, kMember);
    });
}

void RoomService::removeMember(const QString& roomId, const QString& userId) {
    const bool removed = m_db.transaction([&] {
        SqlRows deleted =
            m_db.exec(QStringLiteral("DELETE FROM room_members WHERE room_id = ? AND user_id = ?"),
                      {roomId, userId});
        // Someone without a row gets no removal mark, and no event is sent for them.
        if (deleted.numRowsAffected() == 0)
            return false;
        m_db.exec(QStringLiteral("INSERT OR REPLACE INTO removed_members (room_id, user_id, "
                                 "removed_at) VALUES (?, ?, ?)"),
                  {roomId, userId, nowIso()});
        return true;
    });
    // Sent after the transaction, so listeners that query the database find the row gone. Inside a
    // caller's own transaction this would run before the outer COMMIT, so call it outside of one.
    if (removed)
        emit m_events.memberRemoved(roomId, userId);
}

Room RoomService::joinByInvitation(const QString& roomId, const QString& userId) {
    Room room = require(roomId);
    // Direct rooms and walls give the same error as an unknown id, so the answer does not reveal
    // that they exist.
    if (room.kind != kGroup)
        throw ApiError::notFound(QStringLiteral("room_not_found"));
    m_db.transaction([&] {
        // A member who opens the invitation again just gets the room back. This check and the next
        // share the transaction with the insert, so a removal through another connection cannot
        // slip in between.
        if (isMember(roomId, userId))
            return;
        const bool removed =
            m_db.scalar(QStringLiteral("SELECT 1 FROM removed_members WHERE room_id = ? AND "
                                       "user_id = ?"),
                        {roomId, userId})
                .isValid();
        if (removed)
            throw ApiError::forbidden();
        insertMember(roomId, userId, kMember);
    });
    return room;
}

void RoomService::addFollower(const QString& wallRoomId, const QString& userId) {
    m_db.transaction([&] {
        // An existing row is left alone whatever its role, so an owner is not turned into a
        // follower and a repeated follow keeps its joined_at. OR IGNORE does not cover foreign
        // keys: the wall and the user must exist.
        m_db.exec(QStringLiteral("INSERT OR IGNORE INTO room_members (room_id, user_id, role, "
                                 "joined_at) VALUES (?, ?, ?, ?)"),
                  {wallRoomId, userId, kFollower, nowIso()});
    });
}

void RoomService::removeFollower(const QString& wallRoomId, const QString& userId) {
    m_db.transaction([&] {
        // The role condition protects the owner's row when the owner's id is passed. Removing
        // someone who does not follow does nothing.
        m_db.exec(QStringLiteral("DELETE FROM room_members WHERE room_id = ? AND user_id = ? "
                                 "AND role = ?"),
                  {wallRoomId, userId, kFollower});
    });
}

bool RoomService::isMember(const QString& roomId, const QString& userId) const {
    // SELECT 1 gives a valid value for a matching row, and scalar returns an invalid QVariant when
    // there is none. Followers of a wall count as non-members.
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM room_members WHERE room_id = ? AND user_id = ? "
                               "AND role <> ?"),
                {roomId, userId, kFollower})
        .isValid();
}

bool RoomService::canRead(const QString& roomId, const QString& userId) const {
    const std::optional<Room> room = find(roomId);
    // A wall is readable without a membership query; for other kinds the second query decides.
    return room && (room->kind == kWall || isMember(roomId, userId));
}

QStringList RoomService::memberIds(const QString& roomId) const {
    // The user id breaks ties between equal join times, which keeps the order stable. For a wall
    // the list holds no followers.
    SqlRows query = m_db.exec(QStringLiteral("SELECT user_id FROM room_members WHERE room_id = ? "
                                             "AND role <> ? ORDER BY joined_at, user_id"),
                              {roomId, kFollower});
    QStringList ids;
    while (query.next())
        ids.append(query.value(0).toString());
    return ids;
}

// The room's own fields come from the argument and only the members are queried, so after
// updateGroup pass a freshly read Room or the old title is returned. Names and avatars are joined
// from users and so follow profile changes.
QJsonObject RoomService::groupJson(const Room& room) const {
    SqlRows query = m_db.exec(
        QStringLiteral("SELECT m.user_id, u.display_name, u.avatar_url, m.joined_at "
                       "FROM room_members m JOIN users u ON u.user_id = m.user_id "
                       "WHERE m.room_id = ? AND m.role <> ? ORDER BY m.joined_at, m.user_id"),
        {room.roomId, kFollower});
    QJsonArray members;
    while (query.next()) {
        members.append(QJsonObject{{QStringLiteral("userId"), query.value(0).toString()},
                                   {QStringLiteral("displayName"), query.value(1).toString()},
                                   {QStringLiteral("avatarUrl"), query.value(2).toString()},
                                   {QStringLiteral("joinedAt"), query.value(3).toString()}});
    }
    return {{QStringLiteral("roomId"), room.roomId},
            {QStringLiteral("title"), room.title},
            {QStringLiteral("about"), room.about},
            {QStringLiteral("avatarUrl"), room.avatarUrl},
            {QStringLiteral("createdBy"), room.createdBy},
            {QStringLiteral("members"), members}};
}

Room RoomService::requireReadable(const QString& roomId, const QString& userId) const {
    RoomAccess access = requireAccess(roomId, userId);
    if (access.room.kind != kWall && !access.isMember)
        throw ApiError::forbidden();
    // A member of a local struct is not moved on return by itself; without std::move the strings
    // would be copied.
    return std::move(access.room);
}

Room RoomService::requirePostable(const QString& roomId, const QString& userId) const {
    RoomAccess access = requireAccess(roomId, userId);
    // On a wall only its creator posts, and followers just read; in direct rooms and groups each
    // member may post.
    const bool allowed =
        access.room.kind == kWall ? access.room.createdBy == userId : access.isMember;
    if (!allowed)
        throw ApiError::forbidden();
    return std::move(access.room);
}

RoomService::RoomAccess RoomService::requireAccess(const QString& roomId,
                                                   const QString& userId) const {
    // EXISTS still yields a row for a non-member, with 0 in the last column, so no row at all
    // means that the room is unknown. That separates 404 from 403 in a single query. Values are
    // bound in the order of the placeholders, the membership test before the room id.
    SqlRows query = m_db.exec(
        QStringLiteral("SELECT r.room_id, r.kind, r.title, r.about, r.avatar_url, r.created_by, "
                       "EXISTS (SELECT 1 FROM room_members WHERE room_id = r.room_id AND "
                       "user_id = ? AND role <> ?) FROM rooms r WHERE r.room_id = ?"),
        {userId, kFollower, roomId});
    if (!query.next())
        throw ApiError::notFound(QStringLiteral("room_not_found"));
    return {Room{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                 query.value(3).toString(), query.value(4).toString(), query.value(5).toString()},
            query.value(6).toInt() != 0};
}

Room RoomService::requireGroupOwner(const QString& roomId, const QString& userId) const {
    Room room = require(roomId);
    if (room.kind != kGroup)
        throw ApiError::notFound(QStringLiteral("room_not_found"));
    // Ownership is judged by created_by, not by the owner role in room_members.
    if (room.createdBy != userId)
        throw ApiError::forbidden();
    return room;
}

QJsonObject RoomService::topicsJson(const Room& room) const {
    // The general topic has no row in topics, so it is added here, ahead of the stored ones and
    // without createdBy and createdAt.
    QJsonArray topics{QJsonObject{{QStringLiteral("topicId"), QStringLiteral("general")},
                                  {QStringLiteral("title"), QStringLiteral("Общее")}}};
    SqlRows query = m_db.exec(QStringLiteral("SELECT topic_id, title, created_by, created_at "
                                             "FROM topics WHERE room_id = ? ORDER BY created_at, "
                                             "topic_id"),
                              {room.roomId});
    while (query.next()) {
        topics.append(QJsonObject{{QStringLiteral("topicId"), query.value(0).toString()},
                                  {QStringLiteral("title"), query.value(1).toString()},
                                  {QStringLiteral("createdBy"), query.value(2).toString()},
                                  {QStringLiteral("createdAt"), query.value(3).toString()}});
    }
    return {{QStringLiteral("topics"), topics}};
}

QJsonObject RoomService::createTopic(const Room& room, const QString& title,
                                     const QString& creatorId) {
    const QString topicId = QStringLiteral("topic_") + randomHex(6);
    // Taken once so that the stored row and the returned JSON carry the same time.
    const QString now = nowIso();
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("INSERT INTO topics (topic_id, room_id, title, created_by, "
                                 "created_at) VALUES (?, ?, ?, ?, ?)"),
                  {topicId, room.roomId, title, creatorId, now});
    });
    return {{QStringLiteral("topicId"), topicId},
            {QStringLiteral("title"), title},
            {QStringLiteral("createdBy"), creatorId},
            {QStringLiteral("createdAt"), now}};
}

// Looks at stored topics within this room only. The built-in "general" entry of topicsJson has no
// row, so callers have to handle it apart.
bool RoomService::topicExists(const QString& roomId, const QString& topicId) const {
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM topics WHERE room_id = ? AND topic_id = ?"),
                {roomId, topicId})
        .isValid();
}

// Opens no transaction of its own: callers run it inside theirs, so that a room and its first
// members appear together or not at all. A second row for the same room and user breaks the
// primary key and throws, so callers check first or pass distinct ids.
void RoomService::insertMember(const QString& roomId, const QString& userId, const QString& role) {
    m_db.exec(QStringLiteral("INSERT INTO room_members (room_id, user_id, role, joined_at) "
                             "VALUES (?, ?, ?, ?)"),
              {roomId, userId, role, nowIso()});
}

} // namespace zelk::server
