#pragma once

#include <QJsonArray>
#include <QString>

namespace zelk::server {

class Database;

// The caller's inbox rows: every direct and group room, the own wall and the walls of
// followed users, each with its last message, unread count and members. Three queries in all,
// whatever the number of rooms.
class ContactListQuery {
public:
    explicit ContactListQuery(const Database& db);

    QJsonArray contactsJson(const QString& userId) const;

private:
    const Database& m_db;
};

} // namespace zelk::server
