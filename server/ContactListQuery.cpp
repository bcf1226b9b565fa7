#include "ContactListQuery.h"

#include "Database.h"

#include <QHash>
#include <QJsonObject>
#include <QSqlQuery>

namespace zelk::server {

namespace {

struct Person {
    QString displayName;
    QString about;
    QString avatarUrl;

    QString label(const QString& userId) const {
        return displayName.isEmpty() ? userId : displayName;
    }
};

struct RoomPeople {
    QJsonArray memberIds;
    QString otherUserId; // direct rooms: the member who is not the caller
    Person other;
};

} // namespace

ContactListQuery::ContactListQuery(const Database& db)
    : m_db(db) {}

QJsonArray ContactListQuery::contactsJson(const QString& userId) const {
    QHash<QString, RoomPeople> people;
    QSqlQuery members =
        m_db.exec(QStringLiteral("SELECT other.room_id, other.user_id, u.display_name, u.about, "
                                 "u.avatar_url FROM room_members mine "
                                 "JOIN room_members other ON other.room_id = mine.room_id "
                                 "JOIN users u ON u.user_id = other.user_id "
                                 "WHERE mine.user_id = ? AND other.role <> 'follower' "
                                 "ORDER BY other.joined_at, other.user_id"),
                  {userId});
    while (members.next()) {
        RoomPeople& room = people[members.value(0).toString()];
        const QString memberId = members.value(1).toString();
        room.memberIds.append(memberId);
        if (memberId != userId) {
            room.otherUserId = memberId;
            room.other = Person{members.value(2).toString(), members.value(3).toString(),
                                members.value(4).toString()};
        }
    }

    QSqlQuery rows = m_db.exec(
        QStringLiteral(
            "SELECT r.room_id, r.kind, r.title, r.about, r.avatar_url, r.created_by, "
            "rm.unread_count, m.ciphertext, m.sent_at, m.sender_id, m.delivery_status, m.kind, "
            "owner.display_name, owner.about, owner.avatar_url "
            "FROM room_members rm JOIN rooms r ON r.room_id = rm.room_id "
            "LEFT JOIN messages m ON m.seq = r.last_message_seq "
            "LEFT JOIN users owner ON owner.user_id = r.created_by AND r.kind = 'wall' "
            "WHERE rm.user_id = ?"),
        {userId});
    QJsonArray contacts;
    while (rows.next()) {
        const QString roomId = rows.value(0).toString();
        const QString kind = rows.value(1).toString();
        const RoomPeople room = people.value(roomId);
        QJsonObject contact{
            {QStringLiteral("roomId"), roomId},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("members"), room.memberIds},
            {QStringLiteral("unreadCount"), rows.value(6).toInt()},
            {QStringLiteral("lastMessagePreview"), rows.value(7).toString()},
            {QStringLiteral("lastMessageAt"), rows.value(8).toString()},
            {QStringLiteral("lastMessageSenderId"), rows.value(9).toString()},
            {QStringLiteral("lastMessageDeliveryStatus"),
             rows.value(10).isNull() ? QStringLiteral("sent") : rows.value(10).toString()}};
        if (kind == QLatin1String("direct")) {
            contact.insert(QStringLiteral("label"), room.other.label(room.otherUserId));
            contact.insert(QStringLiteral("userId"), room.otherUserId);
            contact.insert(QStringLiteral("about"), room.other.about);
            contact.insert(QStringLiteral("avatarUrl"), room.other.avatarUrl);
        } else if (kind == QLatin1String("wall")) {
            const QString ownerId = rows.value(5).toString();
            const Person owner{rows.value(12).toString(), rows.value(13).toString(),
                               rows.value(14).toString()};
            contact.insert(QStringLiteral("label"), owner.label(ownerId));
            contact.insert(QStringLiteral("ownerUserId"), ownerId);
            contact.insert(QStringLiteral("about"), owner.about);
            contact.insert(QStringLiteral("avatarUrl"), owner.avatarUrl);
        } else {
            contact.insert(QStringLiteral("label"), rows.value(2).toString());
            contact.insert(QStringLiteral("about"), rows.value(3).toString());
            contact.insert(QStringLiteral("avatarUrl"), rows.value(4).toString());
        }
        contacts.append(contact);
    }
    return contacts;
}

} // namespace zelk::server
