#pragma once

#include "http/ApiRequest.h"
#include "services/MessageRecord.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QWebSocket;

namespace zelk::server {

class AccountService;
class Database;
class DeliveryService;
class HttpFrontEnd;
class MessageEvents;
class MessageService;
class ReactionService;
class RoomEvents;
class RoomService;
class SocketSession;

// The service's side of "/ws": joins, live messages, acknowledgements and presence. Every
// stored change of a message (from a socket, REST or the bot) reaches the sockets joined to
// its room from here.
class RealtimeHub : public QObject {
    Q_OBJECT

public:
    struct Services {
        Database& db;
        AccountService& accounts;
        RoomService& rooms;
        MessageService& messages;
        DeliveryService& delivery;
        ReactionService& reactions;
        MessageEvents& events;
        RoomEvents& roomEvents;
    };

    RealtimeHub(HttpFrontEnd& frontEnd, Services services, QObject* parent = nullptr);
    ~RealtimeHub() override;

    // Open connections, joined or not.
    int connectionCount() const { return static_cast<int>(m_sessions.size()); }

private:
    void acceptConnection(std::unique_ptr<QWebSocket> socket);
    void handleFrame(SocketSession* session, const QString& text);
    void handleJoin(SocketSession* session, const QJsonObject& frame);
    void handleMessage(SocketSession* session, const QJsonObject& frame);
    void handleAck(SocketSession* session, const QJsonObject& frame);
    void forget(SocketSession* session);

    void attach(SocketSession* session, const AuthUser& user, const QString& roomId);
    void detach(SocketSession* session, const AuthUser& user, const QString& roomId);
    // The sockets of a person no longer in the room leave it, each told "forbidden".
    void detachRemovedMember(const QString& roomId, const QString& userId);
    QJsonObject joinedFrame(const AuthUser& user, const QString& roomId) const;

    void deliverStored(const MessageRecord& message);
    // Devices of other members than senderId with a socket joined to roomId.
    QStringList liveDevices(const QString& roomId, const QString& senderId) const;
    void announceReceipts();
    void announceEdit(const QString& roomId, const QString& messageId, const QString& ciphertext,
                      const QString& editedAt);
    void announceDeletion(const QString& roomId, const QString& messageId);
    void announceReactions(const QString& roomId, const QString& messageId, qint64 seq);
    void announceStatus(const QString& roomId, const QString& messageId, const QString& senderId,
                        const QString& status);

    bool isOnline(const QString& userId) const { return m_joinedPerUser.value(userId) > 0; }
    bool hasSocketInRoom(const QString& roomId, const QString& userId) const;
    bool hasOtherMemberInRoom(const QString& roomId, const QString& userId) const;
    // Presence of userId to the others in roomId.
    void sendPresence(const QString& roomId, const QString& userId, bool online);
    // Presence of userId to those who have a direct room with them open, except in skipRoomId.
    void sendPresenceToDirectRooms(const QString& userId, bool online, const QString& skipRoomId);
    void broadcast(const QString& roomId, const QJsonObject& frame);

    Services m_services;
    QSet<SocketSession*> m_sessions;
    QHash<QString, QList<SocketSession*>> m_roomSessions;
    QHash<QString, int> m_joinedPerUser;
    // Messages that reached another member's socket, announced as "received" to their senders
    // once the frame that caused them has been answered.
    QList<MessageRecord> m_receivedToAnnounce;
};

} // namespace zelk::server
