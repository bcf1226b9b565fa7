#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWebSocketServer>

#include <functional>

class QWebSocket;

// A loopback WebSocket service whose answers each test scripts, so that it can send frames
// the real service never would. Records every text frame it receives.
class FakeRealtimeService : public QObject {
    Q_OBJECT
public:
    // Called with the connection and the frame for every "join" the service receives.
    using JoinHandler = std::function<void(QWebSocket* socket, const QJsonObject& join)>;

    FakeRealtimeService();

    // The base URL a client is given, "http://127.0.0.1:<port>".
    QUrl baseUrl() const;
    void onJoin(JoinHandler handler) { m_onJoin = std::move(handler); }

    QStringList receivedFrames() const { return m_received; }
    QList<QWebSocket*> connections() const { return m_connections; }
    int openConnections() const;

private:
    QWebSocketServer m_server;
    JoinHandler m_onJoin;
    QStringList m_received;
    QList<QWebSocket*> m_connections;
};
