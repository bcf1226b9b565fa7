#pragma once

#include "http/HttpReply.h"

#include <QElapsedTimer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <optional>

namespace zelk::server {

// The answer still owed to one request. Sends exactly once and writes the request log line
// (method, path without query, status, duration); a reply to a socket that went away is dropped.
class PendingReply {
public:
    PendingReply(QHttpServerResponder&& responder, QByteArray method, QByteArray path);
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // The connection ends once this answer is written (and the answer says so).
    void closeConnectionAfterSending() { m_closeAfterSending = true; }
    void send(const HttpReply& reply);
    // Sends what work returns (nothing when it has arranged to answer later),
    // or the error answer when it throws.
    void sendResultOf(const std::function<std::optional<HttpReply>()>& work);

private:
    QHttpServerResponder m_responder;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_method;
    QByteArray m_path;
    QElapsedTimer m_timer;
    bool m_sent = false;
    bool m_closeAfterSending = false;
};

} // namespace zelk::server
