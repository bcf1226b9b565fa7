/*
 * Answers a user's contact list from an in-memory cache and brings that cache up to date on
 * demand. contactsJson first compares the database generation, then refresh compares the newest
 * room version, and only if that differs does buildRows query the rooms and the array text get
 * joined again. The methods are const but write to the mutable m_users, whose entries hold both
 * the single rows and the finished answer.
 */
#include "services/ContactListQuery.h"

#include "storage/Database.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zelk::server {

namespace {

// label: the other person's name (direct), the owner's name (wall) or the title (group),
// a name falling back to the user id. Members exclude the followers of a wall.
const QString kRowsSelect = QStringLiteral(R"(
    SELECT r.room_id, json_object(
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
      'lastMessageDeliveryStatus', COALESCE(m.delivery_status, 'sent'))
    FROM room_members rm
    JOIN rooms r ON r.room_id = rm.room_id
    LEFT JOIN room_members peer ON r.kind = 'direct' AND peer.room_id = r.room_id
        AND peer.user_id <> rm.user_id
    LEFT JOIN users other ON other.user_id = peer.user_id
    LEFT JOIN users owner ON r.kind = 'wall' AND owner.user_id = r.created_by
    LEFT JOIN messages m ON m.seq = r.last_message_seq
    WHERE rm.user_id = ?)");

} // namespace

ContactListQuery::ContactListQuery(const Database& db)
    : m_db(db) {}

QByteArray ContactListQuery::contactsJson(const QString& userId) const {
    auto user = m_users.find(userId);
    if (user == m_users.end()) {
        // Clearing drops the other users' entries too; they are simply built in full on their next
        // request.
        if (m_users.size() >= kMaxUsers)
            m_users.clear();
        user = m_users.insert(userId, {});
    }
    // The test for a negative seenVersion is needed because a new entry has generation 0, which
    // could equal the database's own value.
    if (user->seenVersion < 0 || user->generation != m_db.generation()) {
        refresh(userId, *user);
        user->generation = m_db.generation();
    }
    return user->answer;
}

void ContactListQuery::refresh(const QString& userId, UserRows& user) const {
    // Read before the rows are built, so that a change arriving in between has a higher version
    // and is picked up by the next refresh instead of being missed.
    const qint64 latest = latestVersion();
    if (user.seenVersion == latest)
        return; // the commits since touched no room
    if (user.seenVersion < 0) {
        user.rows = buildRows(userId, {});
    } else {
        // With seenVersion 7 and rooms A at 5, B at 8 and C at 9, only B and C are moved. If the
        // query then returns a row for B alone, B is replaced, C is removed, A stays as it was and
        // seenVersion becomes 9.
        QStringList moved;
        SqlRows changes =
            m_db.exec(QStringLiteral("SELECT room_id FROM room_versions WHERE version > ?"),
                      {user.seenVersion});
        while (changes.next())
            moved.append(changes.value(0).toString());
        // Going on with an empty list would also make buildRows return all of the user's rooms.
        if (moved.isEmpty())
            return; // the newest version went away with a rolled-back change
        const QHash<QString, QByteArray> built = buildRows(userId, moved);
        // A moved room without a row is one the user is no longer in.
        for (const QString& roomId : std::as_const(moved)) {
            const auto row = built.constFind(roomId);
            if (row == built.cend())
                user.rows.remove(roomId);
            else
                user.rows.insert(roomId, *row);
        }
    }
    user.seenVersion = latest;

    QByteArray answer;
    answer.reserve(std::max<qsizetype>(user.answer.size(), 2));
    answer.append('[');
    // The rows come in the order of the hash, so the answer promises no sorting.
    for (const QByteArray& row : std::as_const(user.rows)) {
        // Only the opening bracket is there before the first row, so no comma goes in front of it.
        if (answer.size() > 1)
            answer.append(',');
        answer.append(row);
    }
    answer.append(']');
    user.answer = std::move(answer);
}

// An empty table gives 0, which stays distinct from the -1 of an entry not built yet.
qint64 ContactListQuery::latestVersion() const {
    return m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM room_versions"))
        .toLongLong();
}

QHash<QString, QByteArray> ContactListQuery::buildRows(const QString& userId,
                                                       const QStringList& roomIds) const {
    QHash<QString, QByteArray> rows;
    // The room ids travel as one bound JSON array, such as ["a","b"], that json_each unfolds, so
    // the statement text stays the same for one room or thousands.
    SqlRows query =
        roomIds.isEmpty()
            ? m_db.exec(kRowsSelect, {userId})
            : m_db.exec(
                  kRowsSelect +
                      QStringLiteral(" AND rm.room_id IN (SELECT value FROM json_each(?))"),
                  {userId, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(roomIds))
                                                 .toJson(QJsonDocument::Compact))});
    while (query.next())
        rows.insert(query.value(0).toString(), query.value(1).toByteArray());
    return rows;
}

} // namespace zelk::server
