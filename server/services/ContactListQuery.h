#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zelk::server {

class Database;

// The caller's inbox rows: every direct and group room, the own wall and the walls of followed
// users, each with its last message, unread count and members. SQLite writes each row's JSON:
// with thousands of rooms, going through a QVariant and a QJsonObject per member costs ten
// times more. Rows are kept per user and room; after a change only the rooms whose version
// moved past the one last seen (see room_versions) are built again, so a change costs what it
// touched.
class ContactListQuery {
public:
    explicit ContactListQuery(const Database& db);

    // The JSON array text of the rows.
    QByteArray contactsJson(const QString& userId) const;

private:
    struct UserRows {
        quint64 generation = 0;
        qint64 seenVersion = -1; // -1: nothing built yet
        QHash<QString, QByteArray> rows;
        QByteArray answer;
    };

    void refresh(const QString& userId, UserRows& user) const;
    // The rows of roomIds that userId is in (of all their rooms when roomIds is empty).
    QHash<QString, QByteArray> buildRows(const QString& userId, const QStringList& roomIds) const;
    qint64 latestVersion() const;

    // Users whose rows are kept; past it the cache starts over.
    static constexpr qsizetype kMaxUsers = 32;

    const Database& m_db;
    mutable QHash<QString, UserRows> m_users;
};

} // namespace zelk::server
