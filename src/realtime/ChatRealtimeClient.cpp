/*
 * Runs one WebSocket at a time and turns its text frames into Qt signals. `connect` drops the old
 * socket, opens a new one and waits on a JoinWaiter, which the frame, error and disconnect
 * handlers settle through `dispatch` and `failJoin`. After the join the same handlers keep
 * delivering events until `disconnect` detaches the socket and leaves it to close in the
 * background. `m_socket`, `m_roomId` and `m_joinWaiter` describe the current connection and are
 * cleared together.
 */
#include "realtime/ChatRealtimeClient.h"

#include "api/ApiClient.h"
#include "realtime/JoinWaiter.h"
#include "realtime/RealtimeEndpoint.h"
#include "realtime/RealtimeFailure.h"
#include "realtime/RealtimeFrameReader.h"
#include "realtime/RealtimeFrameWriter.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QWebSocket>

#include <QCoro/QCoroSignal>

namespace zelk {

Q_LOGGING_CATEGORY(lcRealtime, "zelk.realtime")

namespace {

// How long a closed socket may wait for the service's closing handshake before it is cut.
constexpr std::chrono::seconds closeGracePeriod{5};

// Lets a socket finish its closing handshake on its own and then deletes it, so that
// neither `disconnect` nor the client's destruction waits for the service.
void closeInBackground(std::unique_ptr<QWebSocket> owned) {
    // The socket has no owner from here on, so each path below has to end in `deleteLater`.
    QWebSocket* socket = owned.release();
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // Without an open connection there is no handshake to wait for: a socket still connecting
        // is cut at once.
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is also the timer's context: if it is deleted within the five seconds, the
    // callback never runs on a dangling pointer.
    QTimer::singleShot(closeGracePeriod, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close();
}

// Merges the lambdas into one overload set for `std::visit`. There is no catch-all among them, so
// an event type added to the variant without a handler does not compile.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };

} // namespace

ChatRealtimeClient::ChatRealtimeClient(ApiClient* apiClient, QObject* parent)
    : QObject(parent)
    , m_apiClient(apiClient) {}

ChatRealtimeClient::~ChatRealtimeClient() {
    if (m_socket) {
        // Detached first, because `abort` can emit `disconnected` at once, and the handlers would
        // then run on a client being destroyed.
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        closeInBackground(std::move(m_socket));
    }
}

QCoro::Task<> ChatRealtimeClient::connect(QString roomId, Session session) {
    if (m_disposed)
        throw RealtimeFailure(QStringLiteral("client_disposed"));
    // Closing comes before the new room and waiter are stored, since `disconnect` clears both.
    auto closing = disconnect();
    co_await std::move(closing);

    m_session = session;
    m_roomId = roomId;
    // The local copy keeps the waiter alive while this coroutine is suspended, even if
    // `disconnect` drops the member, and later tells whether this connection is still the current
    // one.
    auto waiter = std::make_shared<JoinWaiter>();
    m_joinWaiter = waiter;

    m_socket = std::make_unique<QWebSocket>();
    // Frames are taken through ordinary connections made before the socket opens: a
    // frame that arrives right after the opening must not be lost.
    listen(m_socket.get());
    QObject::connect(m_socket.get(), &QWebSocket::connected, this,
                     [socket = m_socket.get(), roomId, token = session.authToken] {
                         socket->sendTextMessage(
                             QString::fromUtf8(realtime::joinFrame(roomId, token)));
                     });
    m_socket->open(realtimeEndpoint(m_apiClient->baseUrl()));

    QPointer self = this;
    // A waiter that has settled already has emitted its signal; awaiting it now would sit out the
    // whole timeout.
    if (!waiter->isSettled()) {
        // The result of the wait is not needed: if the time runs out, 8000 ms by default, the
        // waiter is still unsettled, and that becomes "join_timeout" below.
        auto settled = qCoro(waiter.get(), &JoinWaiter::settled, m_joinTimeout);
        co_await std::move(settled);
    }
    // The client may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        throw RealtimeFailure(QStringLiteral("socket_closed"));

    const std::optional<RealtimeFailure> failure =
        waiter->isSettled() ? waiter->failure() : RealtimeFailure(QStringLiteral("join_timeout"));
    if (!failure)
        co_return;
    qCWarning(lcRealtime).noquote()
        << "Chat realtime join failed room=" + roomId << failure->toString();
    // A waiter that is no longer current belongs to a connection closed meanwhile; closing
    // again would cut whatever connection replaced it.
    if (m_joinWaiter == waiter) {
        // Closed before the throw, so that a caller catching the failure finds no socket and an
        // empty room.
        auto closing = disconnect();
        co_await std::move(closing);
    }
    throw *failure;
}

QCoro::Task<> ChatRealtimeClient::disconnect() {
    if (m_socket) {
        // Without this, late frames or the closing of the old socket could settle the waiter of
        // the next connection.
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
        closeInBackground(std::move(m_socket));
    }
    m_roomId.clear();
    m_joinWaiter.reset();
    co_return;
}

QCoro::Task<> ChatRealtimeClient::sendMessage(ChatMessage message) {
    // Thrown inside a coroutine, the failure reaches the caller when the task is awaited.
    if (!isConnectionOpen() || !m_session)
        throw RealtimeFailure(QStringLiteral("socket_not_connected"));
    m_socket->sendTextMessage(QString::fromUtf8(realtime::messageFrame(message)));
    co_return;
}

QCoro::Task<> ChatRealtimeClient::sendAck(QString messageId) {
    if (!isConnectionOpen() || !m_session || m_roomId.isEmpty())
        co_return;
    m_socket->sendTextMessage(
        QString::fromUtf8(realtime::ackFrame(m_roomId, messageId, m_session->deviceId)));
}

QCoro::Task<> ChatRealtimeClient::dispose() {
    auto closing = disconnect();
    co_await std::move(closing);
    // From now on `connect` throws "client_disposed".
    m_disposed = true;
    // Listeners are detached stream by stream, in the order the streams are declared.
    QObject::disconnect(this, &ChatRealtimeClient::messages, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::acks, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::presence, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::queued, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::deletedMessages, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::editedMessages, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::reactions, nullptr, nullptr);
    QObject::disconnect(this, &ChatRealtimeClient::errors, nullptr, nullptr);
}

bool ChatRealtimeClient::isConnectionOpen() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

// The client is the receiver of each connection made here, so a single `QObject::disconnect`
// between socket and client removes them together.
void ChatRealtimeClient::listen(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     &ChatRealtimeClient::handleFrame);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket] {
                         const QString text = socket->errorString();
                         // Only a join still pending takes this failure; `errors` is emitted in
                         // either case.
                         failJoin(RealtimeFailure(text, RealtimeFailure::Origin::Transport));
                         emit errors(text);
                     });
    // Qt reports a failed connection as ended before it reports the error itself: a join
    // that fails that way takes the transport's description, not "socket_closed".
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        // An unknown error or a close by the remote host counts as an ordinary end and gives
        // "socket_closed"; a refused connection, for example, gives the socket's error text. Once
        // the join has settled, this handler has no effect.
        const bool transportFailed = socket->error() != QAbstractSocket::UnknownSocketError &&
                                     socket->error() != QAbstractSocket::RemoteHostClosedError;
        failJoin(transportFailed
                     ? RealtimeFailure(socket->errorString(), RealtimeFailure::Origin::Transport)
                     : RealtimeFailure(QStringLiteral("socket_closed")));
    });
}

// An unreadable frame fails a join still waiting, while a joined connection stays open and only
// reports it. Exceptions are stopped here because Qt does not support them leaving a slot.
void ChatRealtimeClient::handleFrame(const QString& text) {
    try {
        if (const std::optional<RealtimeEvent> event = readRealtimeFrame(text))
            dispatch(*event);
    } catch (const std::exception& failure) {
        const QString failureText = QString::fromUtf8(failure.what());
        failJoin(RealtimeFailure(failureText));
        emit errors(failureText);
    }
}

void ChatRealtimeClient::dispatch(const RealtimeEvent& event) {
    std::visit(
        Overloaded{
            [this](const JoinedEvent& joined) {
                // A repeated confirmation leaves the settled waiter as it is, but its presence is
                // still passed on.
                if (m_joinWaiter)
                    m_joinWaiter->complete();
                if (joined.presence)
                    emit presence(*joined.presence);
            },
            [this](const ChatMessage& message) { emit messages(message); },
            [this](const DeliveryAck& ack) { emit acks(ack); },
            [this](const PresenceState& state) { emit presence(state); },
            [this](const QueuedMessage& notice) { emit queued(notice); },
            [this](const MessageDeletedEvent& deleted) { emit deletedMessages(deleted.messageId); },
            [this](const MessageEditUpdate& update) { emit editedMessages(update); },
            [this](const MessageReactionsUpdate& update) { emit reactions(update); },
            [this](const ServiceErrorEvent& error) {
                // Before the confirmation this ends `connect` with the service's code; afterwards
                // only the signal carries it.
                failJoin(RealtimeFailure(error.error));
                emit errors(error.error);
            },
        },
        event);
}

void ChatRealtimeClient::failJoin(const RealtimeFailure& failure) {
    if (m_joinWaiter)
        m_joinWaiter->fail(failure);
}

} // namespace zelk
