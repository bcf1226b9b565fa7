/*
 * Answers an inbox request with JSON text that SQLite has already put together. contactsJson looks
 * in a cache keyed by user and runs the query on a miss, while the database's generation number
 * tells when the cache is stale. The cache changes inside const methods and without a lock, so
 * calls must not run at the same time.
 */
#include "ContactListQuery.h"

#include "Database.h"

namespace zelk::server {

ContactListQuery::ContactListQuery(const Database& db)
    : m_db(db) {}

QByteArray ContactListQuery::contactsJson(const QString& userId) const {
    // Drops the entries of all users, not just the caller's: one new message or changed name can
    // alter the rows of several people.
    if (m_cacheGeneration != m_db.generation()) {
        m_cache.clear();
        m_cacheGeneration = m_db.generation();
    }
    auto cached = m_cache.constFind(userId);
    if (cached == m_cache.cend())
        cached = m_cache.insert(userId, query(userId));
    return *cached;
}

// Starts from the caller's own memberships, so unread_count is theirs. The left joins keep rooms
// that have no peer, owner or last message: a group gets a null userId, and a room without
// messages gets empty preview fields.
QByteArray ContactListQuery::query(const QString& userId) const {
    // label: the other person's name (direct), the owner's name (wall) or the title (group),
    // a name falling back to the user id. Members exclude the followers of a wall.
    static const QString sql = QStringLiteral(R"(
        SELECT json_group_array(json_object(
          'roomId', r.room_id,
          'kind', r.kind,
          'label', CASE r.kind
              WHEN 'direct' THEN COALESCE(NULLIF(other.display_name, ''), other.user_id, '')
              WHEN 'wall' THEN COALESCE(NULLIF(owner.display_name, ''), owner.user_id, '')
              ELSE r.title END,
          'userId', other.user_id,
          'ownerUserId', owner.user_id,
          'about', CASE r.kind WHEN 'direct' THEN other.about WHEN 'wall' THEN owner.about
              ELSE r.about END,
          'avatarUrl', CASE r.kind WHEN 'direct' THEN other.avatar_url
              WHEN 'wall' THEN owner.avatar_url ELSE r.avatar_url END,
          'members', (SELECT json_group_array(user_id) FROM room_members
              WHERE room_id = r.room_id AND role <> 'follower'),
          'unreadCount', rm.unread_count,
          'lastMessagePreview', COALESCE(m.ciphertext, ''),
          'lastMessageAt', COALESCE(m.sent_at, ''),
          'lastMessageSenderId', COALESCE(m.sender_id, ''),
          'lastMessageDeliveryStatus', COALESCE(m.delivery_status, 'sent')))
        FROM room_members rm
        JOIN rooms r ON r.room_id = rm.room_id
        LEFT JOIN room_members peer ON r.kind = 'direct' AND peer.room_id = r.room_id
            AND peer.user_id <> rm.user_id
        LEFT JOIN users other ON other.user_id = peer.user_id
        LEFT JOIN users owner ON r.kind = 'wall' AND owner.user_id = r.created_by
        LEFT JOIN messages m ON m.seq = r.last_message_seq
        WHERE rm.user_id = ?)");
    SqlRows query = m_db.exec(sql, {userId});
    // An aggregate without GROUP BY gives one row even for a user with no rooms, and that row
    // already holds "[]".
    return query.next() ? query.value(0).toByteArray() : QByteArrayLiteral("[]");
}

} // namespace zelk::server
