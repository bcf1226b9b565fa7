#pragma once

#include "core/Session.h"
#include "realtime/RealtimeEvent.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QWebSocket;

namespace zelk {

class ApiClient;
class JoinWaiter;
class RealtimeFailure;

// One WebSocket connection to the service for one room at a time. Turns the service's
// frames into the eight event signals below, emitted in frame order, and sends messages
// and read acknowledgements. Never reconnects and never retries: its owner decides.
class ZELKCORE_EXPORT ChatRealtimeClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultJoinTimeout{8000};

    explicit ChatRealtimeClient(ApiClient* apiClient, QObject* parent = nullptr);
    ~ChatRealtimeClient() override;

    // How long `connect` waits for the service to confirm the join.
    void setJoinTimeout(std::chrono::milliseconds timeout) { m_joinTimeout = timeout; }

    // The joined room, "" when not connected.
    QString roomId() const { return m_roomId; }
    // A socket is open (it may have been opened for a join still waiting).
    bool isConnectionOpen() const;

    // Joins the room. Throws RealtimeFailure with "join_timeout", "socket_closed", the
    // service's error code or the transport's description; the client is then disconnected.
    QCoro::Task<> connect(QString roomId, Session session);
    // Closes the connection; safe when not connected. The session stays remembered.
    QCoro::Task<> disconnect();
    // Hands the message frame to the socket; throws "socket_not_connected" without one.
    QCoro::Task<> sendMessage(ChatMessage message);
    // Marks a message "displayed"; does nothing without a connection, session or room.
    QCoro::Task<> sendAck(QString messageId);
    // Disconnects and detaches every listener; the client is unusable afterwards.
    QCoro::Task<> dispose();

signals:
    void messages(const zelk::ChatMessage& message);
    void acks(const zelk::DeliveryAck& ack);
    void presence(const zelk::PresenceState& state);
    void queued(const zelk::QueuedMessage& notice);
    void deletedMessages(const QString& messageId);
    void editedMessages(const zelk::MessageEditUpdate& update);
    void reactions(const zelk::MessageReactionsUpdate& update);
    void errors(const QString& text);

private:
    void listen(QWebSocket* socket);
    void handleFrame(const QString& text);
    void dispatch(const RealtimeEvent& event);
    void failJoin(const RealtimeFailure& failure);

    ApiClient* m_apiClient;
    std::unique_ptr<QWebSocket> m_socket;
    QString m_roomId;
    std::optional<Session> m_session;
    std::shared_ptr<JoinWaiter> m_joinWaiter;
    std::chrono::milliseconds m_joinTimeout = defaultJoinTimeout;
    bool m_disposed = false;
};

} // namespace zelk
