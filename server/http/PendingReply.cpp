/*
 * Writes the answer to one request, at most once, and logs it with the time since construction.
 * sendResultOf() runs the work and turns its result or exception into a send(); work that returns
 * nothing leaves the answer to a later send().
 */
#include "http/PendingReply.h"

#include "ServerLog.h"
#include "http/ApiError.h"

namespace zelk::server {

PendingReply::PendingReply(QHttpServerResponder&& responder, QByteArray method, QByteArray path)
    : m_responder(std::move(responder))
    , m_socket(m_responder.socket())
    , m_method(std::move(method))
    , m_path(std::move(path)) {
    m_timer.start();
}

void PendingReply::send(const HttpReply& reply) {
    // The first answer wins: if a handler has sent one and then throws, the error answer is
    // dropped here.
    if (m_sent)
        return;
    m_sent = true;
    qCInfo(lcServer).noquote() << m_method << QString::fromUtf8(m_path) << reply.status
                               << QStringLiteral("%1 ms").arg(m_timer.nsecsElapsed() / 1e6, 0, 'f',
                                                              1);
    // The request has been logged by now, even if there is no socket left to write to.
    if (!m_socket)
        return;
    m_responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        m_responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    for (const auto& [name, value] : reply.headers)
        m_responder.writeHeader(name, value);
    m_responder.writeHeader(QByteArrayLiteral("Content-Length"),
                            QByteArray::number(reply.body.size()));
    if (m_closeAfterSending)
        m_responder.writeHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    m_responder.writeBody(reply.body);
    // disconnectFromHost() waits for pending bytes to be written, so the body isn't cut off.
    if (m_closeAfterSending)
        m_socket->disconnectFromHost();
}

void PendingReply::sendResultOf(const std::function<std::optional<HttpReply>()>& work) {
    try {
        if (std::optional<HttpReply> reply = work())
            send(*reply);
    } catch (const ApiError& error) {
        // Keeps the status and body the error carries, unlike the general 500 below.
        send(HttpReply::fromError(error));
    } catch (const std::exception& error) {
        // The exception's text goes to the log only; the client sees a fixed error code.
        qCWarning(lcServer).noquote() << "request failed:" << m_method << m_path << error.what();
        send(HttpReply::json({{QStringLiteral("error"), QStringLiteral("internal_error")}}, 500));
    }
}

} // namespace zelk::server
