/*
 * Wraps one WebSocket: incoming text is passed on as a signal, and outgoing frames are counted
 * until the system has taken them. The queue of frame sizes and its byte total let sendText notice
 * a client that stops reading and drop it. Closing runs through onDisconnected, whether the peer
 * left or the session gave up.
 */
#include "realtime/SocketSession.h"

#include "ServerLog.h"

#include <QJsonDocument>
#include <QWebSocket>

namespace zelk::server {

SocketSession::SocketSession(std::unique_ptr<QWebSocket> socket, QObject* parent)
    : QObject(parent)
    , m_socket(std::move(socket)) {
    m_socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
    m_socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { emit frameReceived(this, text); });
    connect(m_socket.get(), &QWebSocket::binaryMessageReceived, this,
            [this] { emit unreadableFrame(this); });
    connect(m_socket.get(), &QWebSocket::bytesWritten, this, &SocketSession::dropWrittenFrames);
    connect(m_socket.get(), &QWebSocket::disconnected, this, &SocketSession::onDisconnected);
}

SocketSession::~SocketSession() {
    // The socket's own signals must not reach a half-destroyed session.
    m_socket->disconnect(this);
}

void SocketSession::setJoined(const AuthUser& user, const QString& roomId) {
    m_user = user;
    m_roomId = roomId;
}

void SocketSession::clearJoin() {
    m_user = {};
    m_roomId.clear();
}

void SocketSession::send(const QJsonObject& frame) {
    sendText(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void SocketSession::sendText(const QString& frame) {
    if (m_closed)
        return;
    dropWrittenFrames();
    // Counts frames not yet handed to the system; sizes are trimmed first so that the limit sees
    // the current state.
    if (static_cast<int>(m_frameSizes.size()) >= kMaxQueuedFrames) {
        // A burst may only be waiting for the event loop: hand what the system takes first.
        m_socket->flush();
        dropWrittenFrames();
    }
    if (static_cast<int>(m_frameSizes.size()) >= kMaxQueuedFrames) {
        qCInfo(lcServer) << "closing a realtime client that stopped reading";
        m_socket->abort();
        // abort may already have signalled the disconnect; m_closed makes the second call
        // harmless.
        onDisconnected();
        return;
    }
    const qint64 before = m_socket->bytesToWrite();
    m_socket->sendTextMessage(frame);
    // The growth of the socket's buffer includes the WebSocket framing, which the length of the
    // text would miss.
    const qint64 queued = m_socket->bytesToWrite() - before;
    if (queued > 0) {
        m_frameSizes.push_back(queued);
        m_queuedBytes += queued;
    }
}

void SocketSession::sendError(const QString& code) {
    send({{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("error"), code}});
}

void SocketSession::dropWrittenFrames() {
    const qint64 waiting = m_socket->bytesToWrite();
    // The oldest frame is gone once the frames behind it cover all waiting bytes. With sizes 100
    // and 50, 60 waiting bytes keep both; 50 drop the first.
    while (!m_frameSizes.empty() && m_queuedBytes - m_frameSizes.front() >= waiting) {
        m_queuedBytes -= m_frameSizes.front();
        m_frameSizes.pop_front();
    }
}

void SocketSession::onDisconnected() {
    if (m_closed)
        return;
    m_closed = true;
    // Emitted before deletion is scheduled, so receivers can still use the session while they
    // forget it.
    emit closed(this);
    deleteLater();
}

} // namespace zelk::server
