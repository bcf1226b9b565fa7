/*
 * Counts the open sockets of each peer address and aborts a new one once its address is at the
 * limit. An accepted socket is counted, watched and then queued for the HTTP server; its
 * destruction gives the place back.
 */
#include "http/ConnectionGuard.h"

#include "ServerLog.h"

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
    const QHostAddress peer = socket->peerAddress();
    int& open = m_openByAddress[peer];
    if (open >= m_limits.maxConnectionsPerAddress) {
        qCInfo(lcServer).noquote() << "refused a connection: too many open from" << peer.toString();
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++open;
    // Connected only after the count went up, so a refused socket never lowers it.
    connect(socket, &QObject::destroyed, this, [this, peer] { release(peer); });
    // The socket owns this object. It must exist before the socket is queued, so that its
    // readyRead slot is connected ahead of the HTTP server's.
    new GuardedConnection(socket, m_limits, m_bodyLimit, m_httpServer);
    addPendingConnection(socket);
}

void ConnectionGuard::release(const QHostAddress& address) {
    const auto open = m_openByAddress.find(address);
    if (open != m_openByAddress.end() && --open.value() <= 0)
        m_openByAddress.erase(open);
}

} // namespace zelk::server
