#pragma once

#include "http/ConnectionLimits.h"
#include "http/GuardedConnection.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

namespace zelk::server {

// The listening socket in front of the HTTP server: accepts each connection, refuses one
// address's connections beyond the limit, and puts a GuardedConnection on every socket before
// the HTTP server takes it.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT

public:
    ConnectionGuard(const ConnectionLimits& limits, BodyLimitLookup bodyLimit, QObject* httpServer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void release(const QHostAddress& address);

    ConnectionLimits m_limits;
    BodyLimitLookup m_bodyLimit;
    QObject* m_httpServer;
    QHash<QHostAddress, int> m_openByAddress;
};

} // namespace zelk::server
