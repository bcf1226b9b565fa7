/*
 * Ties WebSocket sessions to rooms and passes frames between them and the services. An accepted
 * socket becomes a SocketSession; its text frames go through handleFrame to a join, message or ack
 * handler, and exceptions thrown there become error frames. Changes come back as signals from
 * MessageEvents and RoomEvents and are sent to the sessions joined to the room. Room lists and the
 * per-user join count must change together, which attach and detach do. Any send may drop a slow
 * socket and re-enter forget, so loops that send walk a copy of the list.
 */
#include "realtime/RealtimeHub.h"

#include "ServerLog.h"
#include "http/ApiError.h"
#include "http/HttpFrontEnd.h"
#include "realtime/SocketSession.h"
#include "services/AccountService.h"
#include "services/DeliveryService.h"
#include "services/MessageEvents.h"
#include "services/MessageService.h"
#include "services/ReactionService.h"
#include "services/RoomEvents.h"
#include "services/RoomService.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

namespace zelk::server {

namespace {

const QString kType = QStringLiteral("type");
const QString kRoomId = QStringLiteral("roomId");
const QString kMessageId = QStringLiteral("messageId");

// A frame that cannot be read as the protocol describes.
struct BadFrame {};

// A member that must be a string when present; absent or null gives "".
QString textMember(const QJsonObject& frame, const QString& key) {
    const QJsonValue value = frame.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw BadFrame{};
    return value.toString();
}

// Takes the code from the "error" member of the error's body; a body without such a string is
// reported as "bad_request".
QString errorCode(const ApiError& error) {
    const QJsonValue code = error.body().value(QStringLiteral("error"));
    return code.isString() ? code.toString() : QStringLiteral("bad_request");
}

QString jsonText(const QJsonObject& frame) {
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

QJsonObject ackFrame(const QString& roomId, const QString& messageId, const QString& status) {
    return {{kType, QStringLiteral("ack")},
            {kRoomId, roomId},
            {kMessageId, messageId},
            {QStringLiteral("status"), status}};
}

} // namespace

RealtimeHub::RealtimeHub(HttpFrontEnd& frontEnd, Services services, QObject* parent)
    : QObject(parent)
    , m_services(services) {
    connect(&frontEnd, &QAbstractHttpServer::newWebSocketConnection, this, [this, &frontEnd] {
        // Takes every waiting connection, so none stays behind if several are pending when the
        // signal arrives.
        while (frontEnd.hasPendingWebSocketConnections())
            acceptConnection(frontEnd.nextPendingWebSocketConnection());
    });
    MessageEvents& events = m_services.events;
    connect(&events, &MessageEvents::messageStored, this, &RealtimeHub::deliverStored);
    connect(&events, &MessageEvents::messageEdited, this, &RealtimeHub::announceEdit);
    connect(&events, &MessageEvents::messageDeleted, this, &RealtimeHub::announceDeletion);
    connect(&events, &MessageEvents::reactionsChanged, this, &RealtimeHub::announceReactions);
    connect(&events, &MessageEvents::deliveryStatusChanged, this, &RealtimeHub::announceStatus);
    connect(&m_services.roomEvents, &RoomEvents::memberRemoved, this,
            &RealtimeHub::detachRemovedMember);
    // Lets the message service ask which devices are live in a room. The callback captures this
    // hub, so the destructor has to clear it.
    m_services.messages.setLiveDevices([this](const QString& roomId, const QString& senderId) {
        return liveDevices(roomId, senderId);
    });
}

RealtimeHub::~RealtimeHub() {
    // The message service is only referenced here and may outlive the hub; a callback left in
    // place would then use a dead pointer.
    m_services.messages.setLiveDevices({});
}

void RealtimeHub::acceptConnection(std::unique_ptr<QWebSocket> socket) {
    if (!socket)
        return;
    if (socket->requestUrl().path() != QLatin1String("/ws")) {
        // Other paths are refused. Ownership is released so that deletion happens later from the
        // event loop, not while the socket may still be emitting signals.
        socket->abort();
        socket.release()->deleteLater();
        return;
    }
    // The hub is the QObject parent, but a session deletes itself after closing; forget removes
    // its pointer from the hub's containers before that.
    auto* session = new SocketSession(std::move(socket), this);
    m_sessions.insert(session);
    connect(session, &SocketSession::frameReceived, this, &RealtimeHub::handleFrame);
    connect(session, &SocketSession::unreadableFrame, this,
            [](SocketSession* from) { from->sendError(QStringLiteral("bad_frame")); });
    connect(session, &SocketSession::closed, this, &RealtimeHub::forget);
}

void RealtimeHub::handleFrame(SocketSession* session, const QString& text) {
    try {
        // Text that is not JSON gives a null document, which is no object either, so both cases
        // end as "bad_frame".
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isObject())
            throw BadFrame{};
        const QJsonObject frame = document.object();
        const QString type = textMember(frame, kType);
        if (type == QLatin1String("join"))
            handleJoin(session, frame);
        else if (type == QLatin1String("message"))
            handleMessage(session, frame);
        else if (type == QLatin1String("ack"))
            handleAck(session, frame);
        else
            throw BadFrame{};
    } catch (const BadFrame&) {
        session->sendError(QStringLiteral("bad_frame"));
    } catch (const ApiError& error) {
        session->sendError(errorCode(error));
    } catch (const std::exception& error) {
        // The cause is logged here only; the client gets just a general code. The connection stays
        // open after a refused frame.
        qCWarning(lcServer) << "realtime frame failed:" << error.what();
        session->sendError(QStringLiteral("server_error"));
    }
}

// Checks the token, then the room, and changes nothing until both have passed, so a refused join
// leaves an earlier one in force. A session is in one room at a time; joining another moves it.
void RealtimeHub::handleJoin(SocketSession* session, const QJsonObject& frame) {
    const QString roomId = textMember(frame, kRoomId);
    const QString token = textMember(frame, QStringLiteral("authToken"));
    // An empty token skips the lookup and is refused like an unknown one.
    const std::optional<AuthUser> user =
        token.isEmpty() ? std::nullopt : m_services.accounts.authenticate(token);
    if (!user)
        throw ApiError::unauthorized();
    if (roomId.isEmpty())
        throw ApiError::forbidden();
    try {
        m_services.rooms.requireReadable(roomId, user->userId);
    } catch (const ApiError&) {
        throw ApiError::forbidden(); // an unknown room reads as a refusal too
    }

    // Copied before attach overwrites them; detach needs the old user and room afterwards.
    const AuthUser previousUser = session->user();
    const QString previousRoom = session->roomId();
    // Joining the same room again as the same user only refreshes the stored user, which may name
    // another device. Going through attach would count the session twice.
    if (previousRoom == roomId && previousUser.userId == user->userId) {
        session->setJoined(*user, roomId);
        session->send(joinedFrame(*user, roomId));
        return;
    }
    // Join the new room before leaving the old one, so moving between rooms never shows
    // the user offline.
    const bool wasOnline = isOnline(user->userId);
    // Both states are read before attach, since afterwards this session itself would make them
    // true.
    const bool firstInRoom = !hasSocketInRoom(roomId, user->userId);
    attach(session, *user, roomId);
    session->send(joinedFrame(*user, roomId));
    if (firstInRoom)
        sendPresence(roomId, user->userId, true);
    // The room just joined is skipped because sendPresence above has already told it.
    if (!wasOnline)
        sendPresenceToDirectRooms(user->userId, true, roomId);
    // A move from room A to B takes the user's count from 1 to 2 and back to 1, so A is told the
    // user is still online. If only the user changes in the same room, the session is briefly
    // listed twice and detach takes one entry out.
    if (!previousRoom.isEmpty())
        detach(session, previousUser, previousRoom);
}

void RealtimeHub::handleMessage(SocketSession* session, const QJsonObject& frame) {
    if (!session->isJoined())
        throw ApiError::unauthorized();
    const MessageService::SendResult result = m_services.messages.send(session->user(), frame);
    const MessageRecord& message = result.message;
    // A repeated id answers with the stored message's status and is not delivered again.
    session->send(ackFrame(message.roomId, message.messageId,
                           result.created ? QStringLiteral("sent") : message.deliveryStatus));
    // Tells the sender that nobody else has the room open now. A repeated message gets only the
    // ack.
    if (result.created && !hasOtherMemberInRoom(message.roomId, message.senderId)) {
        session->send({{kType, QStringLiteral("queued")},
                       {kRoomId, message.roomId},
                       {kMessageId, message.messageId}});
    }
}

void RealtimeHub::handleAck(SocketSession* session, const QJsonObject& frame) {
    if (!session->isJoined())
        throw ApiError::unauthorized();
    const QString messageId = textMember(frame, kMessageId);
    QString status = textMember(frame, QStringLiteral("status"));
    if (status.isEmpty())
        status = QStringLiteral("displayed");
    // A missing status counts as "displayed"; anything but the two known words, or a missing id,
    // is a bad frame.
    if (messageId.isEmpty() ||
        (status != QLatin1String("received") && status != QLatin1String("displayed")))
        throw BadFrame{};
    // The acknowledging device is the joined one, whatever the frame names.
    m_services.delivery.acknowledge(session->user(), messageId, status);
}

// Reached through the closed signal, also in the middle of a send to this session. The pointer
// stays valid for now because deletion is deferred, but nothing here may keep it.
void RealtimeHub::forget(SocketSession* session) {
    m_sessions.remove(session);
    if (session->isJoined()) {
        // User and room are copied first, since clearJoin empties them and detach still needs
        // both.
        const AuthUser user = session->user();
        const QString roomId = session->roomId();
        session->clearJoin();
        detach(session, user, roomId);
    }
}

// Counterpart of detach: each call adds one list entry and one to the user's count. It does not
// remove the session from an earlier room; handleJoin does that afterwards.
void RealtimeHub::attach(SocketSession* session, const AuthUser& user, const QString& roomId) {
    session->setJoined(user, roomId);
    m_roomSessions[roomId].append(session);
    ++m_joinedPerUser[user.userId];
}

void RealtimeHub::detach(SocketSession* session, const AuthUser& user, const QString& roomId) {
    const auto room = m_roomSessions.find(roomId);
    // A session no longer listed ends here, so the count drops only once per entry and a repeated
    // detach does nothing.
    if (room == m_roomSessions.end() || !room->removeOne(session))
        return;
    // Empty rooms are erased, so the keys of this map are the rooms with at least one session.
    if (room->isEmpty())
        m_roomSessions.erase(room);
    // The count covers all rooms and devices. With two sockets joined, closing one leaves 1 and
    // the user stays online; closing the other removes the entry.
    if (--m_joinedPerUser[user.userId] <= 0)
        m_joinedPerUser.remove(user.userId);
    const bool online = isOnline(user.userId);
    // Others in the room hear of it only when the user's last socket there has gone. The value
    // sent is the overall state, so it can be true for someone who is now in another room.
    if (!hasSocketInRoom(roomId, user.userId))
        sendPresence(roomId, user.userId, online);
    if (!online)
        sendPresenceToDirectRooms(user.userId, false, roomId);
}

void RealtimeHub::detachRemovedMember(const QString& roomId, const QString& userId) {
    const QJsonObject refusal{{kType, QStringLiteral("error")},
                              {kRoomId, roomId},
                              {QStringLiteral("error"), QStringLiteral("forbidden")}};
    // A copy, because detach below changes the list and may erase the room.
    const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
    for (SocketSession* session : sessions) {
        const AuthUser user = session->user();
        if (user.userId != userId)
            continue;
        // Cleared before detach and before the refusal is sent: if that send drops the socket,
        // forget finds it not joined and does not detach it again. The connection itself stays
        // open and may join another room.
        session->clearJoin();
        detach(session, user, roomId);
        session->send(refusal);
    }
}

QJsonObject RealtimeHub::joinedFrame(const AuthUser& user, const QString& roomId) const {
    QJsonObject frame{{kType, QStringLiteral("joined")}, {kRoomId, roomId}};
    const std::optional<Room> room = m_services.rooms.find(roomId);
    // Only a direct room carries the presence of the other person; elsewhere the frame just names
    // the room.
    if (!room || room->kind != QLatin1String("direct"))
        return frame;
    for (const QString& memberId : m_services.rooms.memberIds(roomId)) {
        if (memberId == user.userId)
            continue;
        frame.insert(QStringLiteral("presenceUserId"), memberId);
        frame.insert(QStringLiteral("presenceOnline"), isOnline(memberId));
        break;
    }
    return frame;
}

// Sends a stored message to the room's sockets and sorts the other members' devices by outcome.
// Those still joined after the send count as reached; those dropped by it are handed back to the
// delivery service. The senders' receipts are put off to announceReceipts.
void RealtimeHub::deliverStored(const MessageRecord& message) {
    QJsonObject frame = message.toWsJson({});
    frame.insert(kType, QStringLiteral("message"));
    // Serialized once, as the same text goes to every socket.
    const QString text = jsonText(frame);
    QStringList received;
    QStringList missed;
    // A copy: a socket found too slow is dropped while the list is walked.
    const QList<SocketSession*> sessions = m_roomSessions.value(message.roomId);
    for (SocketSession* session : sessions) {
        const AuthUser device = session->user(); // cleared if the socket is dropped
        session->sendText(text);
        // The sender's own sockets get the message too, but count neither as received nor as
        // missed.
        if (device.userId == message.senderId)
            continue;
        (session->isJoined() ? received : missed).append(device.deviceId);
    }
    // Stored as received by the devices joined here (see MessageService::setLiveDevices); a
    // device whose only socket was dropped as too slow never got it.
    for (const QString& deviceId : std::as_const(received))
        missed.removeAll(deviceId);
    if (!missed.isEmpty()) {
        try {
            // A failure here is only logged, so the devices that did get the message are still
            // announced below.
            m_services.delivery.requeueMissed(message, missed, !received.isEmpty());
        } catch (const std::exception& error) {
            qCWarning(lcServer) << "undelivered message not queued again:" << error.what();
        }
    }
    if (received.isEmpty())
        return;
    // Only the first message of a batch starts the timer: three messages stored in one pass of the
    // event loop give one call that announces all three.
    if (m_receivedToAnnounce.isEmpty())
        QTimer::singleShot(0, this, &RealtimeHub::announceReceipts);
    m_receivedToAnnounce.append(message);
}

void RealtimeHub::announceReceipts() {
    // The list is emptied before anything is sent, so a message stored from here on starts a new
    // batch with its own timer.
    for (const MessageRecord& message : std::exchange(m_receivedToAnnounce, {}))
        announceStatus(message.roomId, message.messageId, message.senderId,
                       QStringLiteral("received"));
}

QStringList RealtimeHub::liveDevices(const QString& roomId, const QString& senderId) const {
    QStringList devices;
    for (const SocketSession* session : m_roomSessions.value(roomId)) {
        const AuthUser& device = session->user();
        // A device with several sockets in the room is listed once.
        if (device.userId != senderId && !devices.contains(device.deviceId))
            devices.append(device.deviceId);
    }
    return devices;
}

void RealtimeHub::announceEdit(const QString& roomId, const QString& messageId,
                               const QString& ciphertext, const QString& editedAt) {
    broadcast(roomId, {{kType, QStringLiteral("message_edited")},
                       {kRoomId, roomId},
                       {kMessageId, messageId},
                       {QStringLiteral("ciphertext"), ciphertext},
                       {QStringLiteral("editedAt"), editedAt}});
}

void RealtimeHub::announceDeletion(const QString& roomId, const QString& messageId) {
    broadcast(
        roomId,
        {{kType, QStringLiteral("message_deleted")}, {kRoomId, roomId}, {kMessageId, messageId}});
}

void RealtimeHub::announceReactions(const QString& roomId, const QString& messageId, qint64 seq) {
    // The reaction summary is built once without a particular viewer's id, because all sockets in
    // the room get the same frame.
    broadcast(roomId, {{kType, QStringLiteral("message_reactions")},
                       {kRoomId, roomId},
                       {kMessageId, messageId},
                       {QStringLiteral("reactions"), m_services.reactions.summaryJson(seq, {})}});
}

void RealtimeHub::announceStatus(const QString& roomId, const QString& messageId,
                                 const QString& senderId, const QString& status) {
    const QJsonObject frame = ackFrame(roomId, messageId, status);
    const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
    for (SocketSession* session : sessions) {
        // The status goes to each socket of the sender that is joined to this room, not just the
        // one that sent the message; elsewhere it is not announced.
        if (session->user().userId == senderId)
            session->send(frame);
    }
}

bool RealtimeHub::hasSocketInRoom(const QString& roomId, const QString& userId) const {
    const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
    return std::any_of(sessions.begin(), sessions.end(), [&](const SocketSession* session) {
        return session->user().userId == userId;
    });
}

// Looks at open sockets, not at membership: a member who is not connected here does not count.
bool RealtimeHub::hasOtherMemberInRoom(const QString& roomId, const QString& userId) const {
    const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
    return std::any_of(sessions.begin(), sessions.end(), [&](const SocketSession* session) {
        return session->user().userId != userId;
    });
}

void RealtimeHub::sendPresence(const QString& roomId, const QString& userId, bool online) {
    const QJsonObject frame{{kType, QStringLiteral("presence")},
                            {kRoomId, roomId},
                            {QStringLiteral("userId"), userId},
                            {QStringLiteral("isOnline"), online}};
    const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
    for (SocketSession* session : sessions) {
        // The user's own other sockets are left out, as presence is meant for the others.
        if (session->user().userId != userId)
            session->send(frame);
    }
}

void RealtimeHub::sendPresenceToDirectRooms(const QString& userId, bool online,
                                            const QString& skipRoomId) {
    // A snapshot of the keys, since a socket dropped while sending can erase its room from the
    // map.
    const QList<QString> roomIds = m_roomSessions.keys();
    for (const QString& roomId : roomIds) {
        if (roomId == skipRoomId || !roomId.startsWith(QLatin1String("direct_")))
            continue;
        const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
        // The room id is derived from both user ids, so comparing it finds the rooms this user
        // shares with someone connected, without asking the database.
        if (std::any_of(sessions.begin(), sessions.end(), [&](const SocketSession* session) {
                return RoomService::directRoomId(userId, session->user().userId) == roomId;
            }))
            sendPresence(roomId, userId, online);
    }
}

// Reaches everyone joined to the room, including whoever caused the change.
void RealtimeHub::broadcast(const QString& roomId, const QJsonObject& frame) {
    const QString text = jsonText(frame);
    const QList<SocketSession*> sessions = m_roomSessions.value(roomId);
    for (SocketSession* session : sessions)
        session->sendText(text);
}

} // namespace zelk::server
