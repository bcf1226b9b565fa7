#pragma once

#include "http/ApiRequest.h"
#include "http/ConnectionLimits.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

#include <functional>
#include <optional>

namespace zelk::server {

class ApiRouter;

// Turns each HTTP request into a call of its route: authorization and error bodies. Every
// request gets an answer with a JSON error body; nothing a client sends ends the process.
// Connections come through a ConnectionGuard, which applies the limits of heads, bodies and
// time before a request gets here.
// A WebSocket upgrade of "/ws" is left unanswered once something listens to
// newWebSocketConnection, which then receives the socket (the realtime side).
class HttpFrontEnd : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Authenticator = std::function<std::optional<AuthUser>(const QString& token)>;

    HttpFrontEnd(const ApiRouter& router, Authenticator authenticator, QObject* parent = nullptr);

    // Listens behind a connection guard; the port (0 when listening failed).
    quint16 serve(const QHostAddress& address, quint16 port, const ConnectionLimits& limits);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    bool acceptsWebSockets() const;

    const ApiRouter& m_router;
    Authenticator m_authenticator;
};

} // namespace zelk::server
