#pragma once

#include "http/ApiRequest.h"

#include <QAbstractHttpServer>

#include <functional>
#include <optional>

namespace zelk::server {

class ApiRouter;

// Turns each HTTP request into a call of its route: authorization, body limits, error bodies.
// Every request gets an answer with a JSON error body; nothing a client sends ends the process.
// A WebSocket upgrade of "/ws" is left unanswered once something listens to
// newWebSocketConnection, which then receives the socket (the realtime side).
class HttpFrontEnd : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Authenticator = std::function<std::optional<AuthUser>(const QString& token)>;

    HttpFrontEnd(const ApiRouter& router, Authenticator authenticator, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    bool acceptsWebSockets() const;

    const ApiRouter& m_router;
    Authenticator m_authenticator;
};

} // namespace zelk::server
