#include "http/GuardedConnection.h"

#include "ServerLog.h"
#include "http/ApiError.h"
#include "http/HttpReply.h"
#include "http/ReleaseFreeMemory.h"
#include "http/RequestHead.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace zelk::server {

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// A whole answer written by the guard itself, for requests the HTTP server never sees.
QByteArray closingAnswer(int status, const QString& error) {
    const HttpReply reply = HttpReply::fromError(ApiError::withCode(status, error));
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
           "\r\nContent-Type: " + reply.contentType +
           "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
           "\r\nConnection: close\r\n\r\n" + reply.body;
}

} // namespace

GuardedConnection::GuardedConnection(QTcpSocket* socket, const ConnectionLimits& limits,
                                     BodyLimitLookup bodyLimit, QObject* httpServer)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
    , m_bodyLimit(std::move(bodyLimit))
    , m_httpServer(httpServer) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GuardedConnection::onTimeout);
    // Made before the HTTP server connects its own, so this one runs first on every chunk.
    connect(socket, &QTcpSocket::readyRead, this, &GuardedConnection::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &GuardedConnection::onBytesWritten);
    m_timer.start(m_limits.headTimeout);
}

GuardedConnection::~GuardedConnection() {
    if (m_carriedLargeBody)
        releaseFreeMemorySoon();
}

void GuardedConnection::onReadyRead() {
    if (m_state == State::Refused) {
        discardInput();
        return;
    }
    const qint64 available = m_socket->bytesAvailable();
    qint64 offset = 0;
    while (offset < available && (m_state == State::Head || m_state == State::Body)) {
        if (m_state == State::Head) {
            offset += readHead(offset, available);
            continue;
        }
        const qint64 taken = std::min(m_bodyLeft, available - offset);
        m_bodyLeft -= taken;
        offset += taken;
        if (m_bodyLeft == 0)
            finishRequest();
        else
            m_timer.start(m_limits.headTimeout); // the longest pause inside a body
    }
}

qint64 GuardedConnection::readHead(qint64 offset, qint64 available) {
    if (m_head.isEmpty())
        m_timer.start(m_limits.headTimeout);
    // At most one byte past the limit: enough to know it is broken.
    const qint64 wanted = std::min(available - offset, m_limits.maxHeadBytes + 1 - m_head.size());
    const QByteArray chunk = m_socket->peek(offset + wanted).mid(offset);
    const qsizetype searchFrom = std::max<qsizetype>(0, m_head.size() - 2);
    m_head.append(chunk);
    m_headLineEnds += int(chunk.count('\n'));

    if (const std::optional<qsizetype> end = RequestHead::endOf(m_head, searchFrom)) {
        const qint64 pastHead = m_head.size() - *end;
        m_head.truncate(*end);
        onHeadComplete();
        m_head.clear();
        m_headLineEnds = 0;
        return chunk.size() - pastHead;
    }
    // The request line's end plus one per header line so far.
    if (m_head.size() > m_limits.maxHeadBytes || m_headLineEnds > m_limits.maxHeaders + 1)
        refuse(431, QStringLiteral("request_header_fields_too_large"));
    return chunk.size();
}

void GuardedConnection::onHeadComplete() {
    const std::optional<RequestHead> head = RequestHead::parse(m_head);
    if (!head)
        return refuse(400, QStringLiteral("bad_request"));
    if (head->headerCount > m_limits.maxHeaders)
        return refuse(431, QStringLiteral("request_header_fields_too_large"), head->method,
                      head->path);
    if (head->webSocketUpgrade)
        return handOver();
    // A body without a declared length could not be refused before it is read.
    if (head->hasTransferEncoding)
        return refuse(411, QStringLiteral("length_required"), head->method, head->path);
    const qint64 length = head->contentLength.value_or(0);
    const BodyLimit limit = m_bodyLimit(head->method, head->path);
    if (length > limit.maxBytes)
        return refuse(413, limit.oversizeError, head->method, head->path);
    startBody(length);
}

void GuardedConnection::startBody(qint64 length) {
    ++m_requests;
    m_carriedLargeBody = m_carriedLargeBody || length >= kLargeBodyBytes;
    m_bodyLeft = length;
    if (length == 0) {
        finishRequest();
        return;
    }
    m_state = State::Body;
    m_timer.start(m_limits.headTimeout);
}

void GuardedConnection::finishRequest() {
    m_state = State::Head;
    // No clock while the answer is owed: some take long (audio conversion).
    m_timer.stop();
}

void GuardedConnection::onBytesWritten() {
    if (m_socket->bytesToWrite() > 0)
        return;
    if (m_state == State::Refused)
        shutDownSending();
    else if (m_state == State::Head && m_head.isEmpty())
        m_timer.start(m_limits.idleTimeout); // answered; now idle until the next request
}

void GuardedConnection::onTimeout() {
    const bool idle = m_state == State::Head && m_head.isEmpty() && m_requests > 0;
    qCInfo(lcServer).noquote() << (idle ? "closing an idle connection"
                                        : "closing a connection whose request stalled");
    if (idle)
        m_socket->disconnectFromHost();
    else
        m_socket->abort();
}

void GuardedConnection::refuse(int status, const QString& error, const QByteArray& method,
                               const QByteArray& path) {
    m_state = State::Refused;
    if (m_httpServer)
        disconnect(m_socket, &QTcpSocket::readyRead, m_httpServer, nullptr);
    qCInfo(lcServer).noquote() << method << QString::fromUtf8(path) << status << "refused";
    discardInput();
    m_socket->write(closingAnswer(status, error));
    m_socket->flush();
    if (m_socket->bytesToWrite() == 0)
        shutDownSending();
    // Time for the client to read the answer before the connection goes.
    m_timer.start(m_limits.headTimeout);
}

void GuardedConnection::discardInput() {
    // What the HTTP server had begun to read goes too: no request is coming from here.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->skip(m_socket->bytesAvailable());
}

void GuardedConnection::shutDownSending() {
    // Half-closed: the client reads the answer and sees the end, while whatever it still sends
    // is read and dropped; closing outright could reset the connection before it reads.
    if (m_sendingShutDown)
        return;
    m_sendingShutDown = true;
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
}

void GuardedConnection::handOver() {
    m_state = State::HandedOver;
    m_timer.stop();
    disconnect(m_socket, nullptr, this, nullptr);
}

} // namespace zelk::server
