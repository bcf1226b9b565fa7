#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zelk::server {

class Database;

// The caller's inbox rows: every direct and group room, the own wall and the walls of followed
// users, each with its last message, unread count and members. SQLite builds the JSON in one
// query: with thousands of rooms, going through a QVariant and a QJsonObject per member costs
// ten times more. The answer is kept per user until the next committed change.
class ContactListQuery {
public:
    explicit ContactListQuery(const Database& db);

    // The JSON array text of the rows.
    QByteArray contactsJson(const QString& userId) const;

private:
    QByteArray query(const QString& userId) const;

    const Database& m_db;
    mutable QHash<QString, QByteArray> m_cache;
    mutable quint64 m_cacheGeneration = 0;
};

} // namespace zelk::server
