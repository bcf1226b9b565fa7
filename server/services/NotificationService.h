#pragma once

#include <QJsonObject>
#include <QString>

namespace zelk::server {

class Database;

// In-app notifications, for now the wall posts of followed users.
class NotificationService {
public:
    explicit NotificationService(Database& db);

    // An unread "wall_post" notification for every follower of the wall's owner.
    void notifyWallPost(const QString& ownerId, const QString& roomId, const QString& messageId,
                        const QString& preview);
    // {"notifications": [...newest first, at most 100], "unreadCount": n}
    QJsonObject listJson(const QString& userId) const;
    // Throws 404 notification_not_found for an id that is not the user's.
    void markRead(const QString& userId, const QString& notificationId);

private:
    Database& m_db;
};

} // namespace zelk::server
