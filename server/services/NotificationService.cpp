/*
 * Keeps per-user notifications in one table: a wall post adds a row for each follower, listJson
 * returns the newest with an unread count, and markRead changes the status that this count is
 * based on. The payload column holds JSON text, written by notifyWallPost and parsed again by
 * listJson.
 */
#include "services/NotificationService.h"

#include "Clock.h"
#include "http/ApiError.h"
#include "storage/Database.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zelk::server {

namespace {

// Caps the returned list only, not the unread count.
constexpr int kListLimit = 100;

}

NotificationService::NotificationService(Database& db)
    : m_db(db) {}

// A single INSERT ... SELECT makes one row per follower, all with the same time and payload; an
// owner without followers gets no rows and no error.
void NotificationService::notifyWallPost(const QString& ownerId, const QString& roomId,
                                         const QString& messageId, const QString& preview) {
    // Built through QJsonDocument so that quotes and line breaks in the preview are escaped.
    const QString payload =
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("preview"), preview}})
                              .toJson(QJsonDocument::Compact));
    // MessageService::storeNew calls this with its own transaction already open, so this one is
    // nested there and must keep working that way.
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("INSERT INTO notifications (user_id, type, actor_user_id, "
                                 "room_id, message_id, payload, status, created_at) "
                                 "SELECT follower_id, 'wall_post', ?, ?, ?, ?, 'unread', ? "
                                 "FROM follows WHERE followee_id = ?"),
                  {ownerId, roomId, messageId, payload, nowIso(), ownerId});
    });
}

QJsonObject NotificationService::listJson(const QString& userId) const {
    // The actor is joined at read time, so a changed name or avatar shows on old notifications
    // too. If the user row is gone, both become "".
    SqlRows query = m_db.exec(
        QStringLiteral("SELECT n.id, n.type, n.actor_user_id, COALESCE(u.display_name, ''), "
                       "COALESCE(u.avatar_url, ''), n.payload, n.status, n.created_at, "
                       "n.room_id, n.message_id FROM notifications n "
                       "LEFT JOIN users u ON u.user_id = n.actor_user_id "
                       "WHERE n.user_id = ? ORDER BY n.id DESC LIMIT ?"),
        {userId, kListLimit});
    QJsonArray notifications;
    while (query.next()) {
        // Numeric ids go out as strings, the form markRead takes back. A payload that does not
        // parse as a JSON object becomes {}.
        notifications.append(
            QJsonObject{{QStringLiteral("id"), query.value(0).toString()},
                        {QStringLiteral("type"), query.value(1).toString()},
                        {QStringLiteral("actor_user_id"), query.value(2).toString()},
                        {QStringLiteral("actor_display_name"), query.value(3).toString()},
                        {QStringLiteral("actor_avatar_url"), query.value(4).toString()},
                        {QStringLiteral("payload"),
                         QJsonDocument::fromJson(query.value(5).toByteArray()).object()},
                        {QStringLiteral("status"), query.value(6).toString()},
                        {QStringLiteral("created_at"), query.value(7).toString()},
                        {QStringLiteral("room_id"), query.value(8).toString()},
                        {QStringLiteral("message_id"), query.value(9).toString()}});
    }
    // Counted separately over the whole table: with 130 unread notifications the list has 100
    // entries and unreadCount is 130.
    const int unread = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM notifications "
                                                  "WHERE user_id = ? AND status = 'unread'"),
                                   {userId})
                           .toInt();
    return {{QStringLiteral("notifications"), notifications},
            {QStringLiteral("unreadCount"), unread}};
}

// Marking a notification that is already read succeeds and changes nothing.
void NotificationService::markRead(const QString& userId, const QString& notificationId) {
    bool isNumber = false;
    const qint64 id = notificationId.toLongLong(&isNumber);
    m_db.transaction([&] {
        // For text such as "abc" isNumber is false and the query is skipped, which leads to the
        // same 404 as a missing or foreign id.
        const bool owned = isNumber && m_db.scalar(QStringLiteral("SELECT 1 FROM notifications "
                                                                  "WHERE id = ? AND user_id = ?"),
                                                   {id, userId})
                                           .isValid();
        if (!owned)
            throw ApiError::notFound(QStringLiteral("notification_not_found"));
        m_db.exec(QStringLiteral("UPDATE notifications SET status = 'read' WHERE id = ?"), {id});
    });
}

} // namespace zelk::server
