#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace zelk::server {

class SqlRows;

// A quoted reply or forwarded message, as carried inside another message.
struct MessageReference {
    QString messageId;
    QString senderId;
    QString kind;
    QString ciphertext;
    QString sentAt;
};

// One stored message of a room.
struct MessageRecord {
    qint64 seq = 0;
    QString messageId;
    QString roomId;
    QString topicId; // "" for the general topic
    QString senderId;
    QString senderDeviceId;
    QString senderDisplayName;
    QString senderAvatarUrl;
    QString ciphertext;
    QString sentAt;
    QString kind;
    QString deliveryStatus;
    QString editedAt;
    MessageReference replyTo;
    MessageReference forwardOf;

    // The columns that fromRow reads, for "SELECT <columns> FROM messages m LEFT JOIN users u
    // ON u.user_id = m.sender_id".
    static const QString& selectColumns();
    static MessageRecord fromRow(const SqlRows& query);

    // The snake_case history form; room_id only when asked (offline queue).
    QJsonObject toRestJson(const QJsonArray& reactions, bool withRoomId) const;
    // The camelCase form of realtime frames.
    QJsonObject toWsJson(const QJsonArray& reactions) const;
};

// Delivery statuses in rising order; anything unknown ranks as "sent".
int deliveryRank(const QString& status);

} // namespace zelk::server

Q_DECLARE_METATYPE(zelk::server::MessageRecord)
