#pragma once

#include "http/ApiRequest.h"
#include "services/MessageRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zelk::server {

class Database;
class MessageEvents;
class NotificationService;
class ReactionService;
class RoomService;

// Storing, reading, editing, deleting and reacting to messages. Every change commits in one
// transaction and is then announced on MessageEvents.
class MessageService {
public:
    MessageService(Database& db, RoomService& rooms, ReactionService& reactions,
                   NotificationService& notifications, MessageEvents& events);

    struct SendResult {
        MessageRecord message;
        bool created = false; // false when the id was already stored: the stored one
    };
    // body: the camelCase send form (REST body or realtime frame).
    SendResult send(const AuthUser& caller, const QJsonObject& body);

    // The devices of other members that get a room's new message over a live connection right
    // after it is stored. Such a message is stored as received and stays out of those devices'
    // offline queues, in the same commit: no second write when the frame goes out.
    using LiveDevices = std::function<QStringList(const QString& roomId, const QString& senderId)>;
    void setLiveDevices(LiveDevices liveDevices) { m_liveDevices = std::move(liveDevices); }

    // The newest `limit` messages older than `before` (text order), oldest first.
    // topicId "general" selects the messages without a topic.
    QList<MessageRecord> history(const AuthUser& caller, const QString& roomId,
                                 const QString& before, int limit,
                                 const std::optional<QString>& topicId) const;

    // The sender's new text; answers the edit time.
    QString edit(const AuthUser& caller, const QString& messageId, const QString& ciphertext);
    void remove(const AuthUser& caller, const QString& messageId);
    QJsonArray setReaction(const AuthUser& caller, const QString& messageId, const QString& emoji);
    QJsonArray clearReaction(const AuthUser& caller, const QString& messageId);

    // Throws 404 message_not_found.
    MessageRecord require(const QString& messageId) const;
    std::optional<MessageRecord> find(const QString& messageId) const;
    // Throws 404 message_not_found also for a message in a room the caller cannot read, so
    // that its existence does not show.
    MessageRecord requireReadable(const AuthUser& caller, const QString& messageId) const;
    // The REST form of messages with the reactions as viewerId sees them.
    QJsonArray restJson(const QList<MessageRecord>& messages, const QString& viewerId,
                        bool withRoomId) const;

private:
    MessageRecord requireOwn(const AuthUser& caller, const QString& messageId) const;
    MessageRecord requireReactable(const AuthUser& caller, const QString& messageId) const;
    // sentAt, or when the room already holds a message at that time, the first free time after
    // it in steps of one millisecond: paging by `before` compares times and must reach every
    // message.
    QString freeSentAt(const QString& roomId, const QString& sentAt) const;
    // The new message's seq, or nothing when its id is already stored.
    std::optional<qint64> storeNew(const MessageRecord& message, const QString& roomKind,
                                   const QStringList& liveDeviceIds);

    Database& m_db;
    RoomService& m_rooms;
    ReactionService& m_reactions;
    NotificationService& m_notifications;
    MessageEvents& m_events;
    LiveDevices m_liveDevices;
};

} // namespace zelk::server
