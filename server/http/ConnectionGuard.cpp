#include "http/ConnectionGuard.h"

#include <QTcpSocket>

namespace zelk::server {

ConnectionGuard::ConnectionGuard(const ConnectionLimits& limits, BodyLimitLookup bodyLimit,
                                 QObject* httpServer)
    : m_limits(limits)
    , m_bodyLimit(std::move(bodyLimit))
    , m_httpServer(httpServer) {}

void ConnectionGuard::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new GuardedConnection(socket, m_limits, m_bodyLimit, m_httpServer);
    addPendingConnection(socket);
}

} // namespace zelk::server
