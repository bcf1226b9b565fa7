/*
 * Listens on a loopback port picked by the system, keeps each accepted socket and each text frame,
 * and passes frames of type "join" to the handler a test has set. It sends no answer of its own.
 */
#include "FakeRealtimeService.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocket>

FakeRealtimeService::FakeRealtimeService()
    : m_server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode) {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("The fake realtime service could not listen on loopback");
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        QWebSocket* socket = m_server.nextPendingConnection();
        socket->setParent(this);
        m_connections.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) {
                    m_received.append(text);
                    // Text that is not a JSON object gives an empty object here, so it is recorded
                    // but does not reach the handler.
                    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
                    if (frame.value(QStringLiteral("type")) == QStringLiteral("join") && m_onJoin)
                        m_onJoin(socket, frame);
                });
    });
}

QUrl FakeRealtimeService::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

int FakeRealtimeService::openConnections() const {
    return static_cast<int>(
        std::count_if(m_connections.cbegin(), m_connections.cend(), [](const QWebSocket* socket) {
            // Closed sockets stay in the list, so the state has to tell which connections are
            // still open.
            return socket->state() == QAbstractSocket::ConnectedState;
        }));
}
