/*
 * Reads and edits rows of the users table and keeps the follows between users. A follow is stored
 * twice, as a follows row and as a follower row in room_members of the followee's wall, and both
 * are written in one transaction so that they cannot drift apart. RoomService writes the second
 * row, so it has to work on the same Database for its own transaction to nest in the one opened
 * here.
 */
#include "services/ProfileService.h"

#include "Clock.h"
#include "http/ApiError.h"
#include "http/JsonInput.h"
#include "services/RoomService.h"
#include "storage/Database.h"

namespace zelk::server {

namespace {

// JSON member → column. Columns come from this fixed table only.
const QList<QPair<QString, QString>> kEditableFields = {
    {QStringLiteral("displayName"), QStringLiteral("display_name")},
    {QStringLiteral("about"), QStringLiteral("about")},
    {QStringLiteral("avatarUrl"), QStringLiteral("avatar_url")},
    {QStringLiteral("coverUrl"), QStringLiteral("cover_url")},
    {QStringLiteral("city"), QStringLiteral("city")},
    {QStringLiteral("website"), QStringLiteral("website")},
};

ApiError userNotFound() {
    return ApiError::notFound(QStringLiteral("user_not_found"));
}

} // namespace

ProfileService::ProfileService(Database& db, RoomService& rooms)
    : m_db(db)
    , m_rooms(rooms) {}

QJsonObject ProfileService::profileJson(const QString& userId, const QString& viewerId) const {
    // The counts are taken from follows on each call, so there is no stored counter to maintain.
    // The viewer is bound first because its placeholder, inside EXISTS, comes before the one in
    // the final WHERE.
    SqlRows query = m_db.exec(
        QStringLiteral(
            "SELECT user_id, display_name, about, avatar_url, cover_url, city, website, "
            "created_at, "
            "(SELECT COUNT(*) FROM follows WHERE followee_id = users.user_id), "
            "(SELECT COUNT(*) FROM follows WHERE follower_id = users.user_id), "
            "EXISTS (SELECT 1 FROM follows WHERE follower_id = ? AND followee_id = users.user_id) "
            "FROM users WHERE user_id = ?"),
        {viewerId, userId});
    if (!query.next())
        throw userNotFound();
    return {{QStringLiteral("userId"), query.value(0).toString()},
            {QStringLiteral("displayName"), query.value(1).toString()},
            {QStringLiteral("about"), query.value(2).toString()},
            {QStringLiteral("avatarUrl"), query.value(3).toString()},
            {QStringLiteral("coverUrl"), query.value(4).toString()},
            {QStringLiteral("city"), query.value(5).toString()},
            {QStringLiteral("website"), query.value(6).toString()},
            {QStringLiteral("createdAt"), query.value(7).toString()},
            {QStringLiteral("followersCount"), query.value(8).toInt()},
            {QStringLiteral("followingCount"), query.value(9).toInt()},
            {QStringLiteral("isFollowing"), query.value(10).toInt() != 0}};
}

void ProfileService::update(const QString& userId, const QJsonObject& fields) {
    // All members are read before the transaction opens, so one of a wrong type throws before
    // anything is written. A member absent from fields adds no change and its column keeps its
    // value.
    QList<QPair<QString, QString>> changes;
    for (const auto& [member, column] : kEditableFields) {
        if (const std::optional<QString> value = json::optionalString(fields, member))
            changes.append({column, value->trimmed()});
    }
    m_db.transaction([&] {
        for (const auto& [column, value] : changes) {
            // A column name cannot be a bound value, so it is put into the text, which is why it
            // has to come from kEditableFields. The value itself is bound.
            m_db.exec(QStringLiteral("UPDATE users SET %1 = ? WHERE user_id = ?").arg(column),
                      {value, userId});
        }
    });
}

void ProfileService::follow(const QString& followerId, const QString& followeeId) {
    // Runs before the self check, so an unknown id gives user_not_found even when both ids are
    // equal.
    requireUser(followeeId);
    if (followerId == followeeId)
        throw ApiError::badRequest();
    m_db.transaction([&] {
        // Following again keeps the first row and its created_at.
        m_db.exec(QStringLiteral("INSERT OR IGNORE INTO follows (follower_id, followee_id, "
                                 "created_at) VALUES (?, ?, ?)"),
                  {followerId, followeeId, nowIso()});
        // room_members refers to rooms, so the wall must already exist; otherwise this insert
        // fails and the follows row is rolled back with it.
        m_rooms.addFollower(RoomService::wallRoomId(followeeId), followerId);
    });
}

void ProfileService::unfollow(const QString& followerId, const QString& followeeId) {
    requireUser(followeeId);
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("DELETE FROM follows WHERE follower_id = ? AND followee_id = ?"),
                  {followerId, followeeId});
        // Deletes follower rows only, so an owner who unfollows themselves stays the owner of
        // their wall.
        m_rooms.removeFollower(RoomService::wallRoomId(followeeId), followerId);
    });
}

void ProfileService::requireUser(const QString& userId) const {
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM users WHERE user_id = ?"), {userId}).isValid())
        throw userNotFound();
}

} // namespace zelk::server
