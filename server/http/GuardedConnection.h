#pragma once

#include "http/ConnectionLimits.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpSocket;

namespace zelk::server {

struct RequestHead;

// The largest body a route accepts and the error code of its 413 answer.
struct BodyLimit {
    qint64 maxBytes = 0;
    QString oversizeError;
};
using BodyLimitLookup =
    std::function<BodyLimit(const QByteArray& method, const QByteArray& encodedPath)>;

// Watches one client connection for the HTTP server behind it. It is the first to see each
// chunk that arrives, follows where every request head and body begins and ends, and refuses
// (with its own answer, before the HTTP server reads the bytes) a head over the limits or a
// body over its route's limit, and closes a request that stalls or a connection left idle.
// A WebSocket upgrade leaves the socket to the realtime side. Lives as a child of its socket.
class GuardedConnection : public QObject {
    Q_OBJECT

public:
    // httpServer: the receiver of the HTTP server's own connections to the socket.
    GuardedConnection(QTcpSocket* socket, const ConnectionLimits& limits, BodyLimitLookup bodyLimit,
                      QObject* httpServer);
    ~GuardedConnection() override;

private:
    enum class State { Head, Body, Refused, HandedOver };

    void onReadyRead();
    void onBytesWritten();
    void onTimeout();
    // Reads head bytes from offset of what is available; returns the bytes consumed.
    qint64 readHead(qint64 offset, qint64 available);
    void onHeadComplete();
    void startBody(qint64 length);
    void finishRequest();
    void refuse(int status, const QString& error, const QByteArray& method = "-",
                const QByteArray& path = "-");
    void discardInput();
    void shutDownSending();
    void handOver();

    QTcpSocket* m_socket;
    ConnectionLimits m_limits;
    BodyLimitLookup m_bodyLimit;
    QPointer<QObject> m_httpServer;
    QTimer m_timer;
    State m_state = State::Head;
    QByteArray m_head;
    int m_headLineEnds = 0;
    qint64 m_bodyLeft = 0;
    int m_requests = 0;
    bool m_sendingShutDown = false;
    bool m_carriedLargeBody = false;
};

} // namespace zelk::server
