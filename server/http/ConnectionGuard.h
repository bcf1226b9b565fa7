#pragma once

#include "http/ConnectionLimits.h"
#include "http/GuardedConnection.h"

#include <QTcpServer>

namespace zelk::server {

// The listening socket in front of the HTTP server: accepts each connection and puts a
// GuardedConnection on its socket before the HTTP server takes it.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT

public:
    ConnectionGuard(const ConnectionLimits& limits, BodyLimitLookup bodyLimit, QObject* httpServer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
    BodyLimitLookup m_bodyLimit;
    QObject* m_httpServer;
};

} // namespace zelk::server
