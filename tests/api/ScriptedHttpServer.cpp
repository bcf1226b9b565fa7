/*
 * Plays scripted replies on a loopback port, driven by the event loop. Each connection collects
 * its bytes in a buffer of its own until parseRequest finds a whole request; that request is
 * recorded first and then shown to the script, whose reply is written, withheld or replaced by a
 * reset.
 */
#include "ScriptedHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace zelk::test {

namespace {

// Parses the request once all of it has arrived; false while more bytes are due.
bool parseRequest(const QByteArray& data, RecordedRequest& request) {
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Values of a repeated name are collected in one list, so a test can tell a header sent
        // twice from one sent once.
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()].append(
                lines[i].mid(colon + 1).trimmed());
    }
    // Without a Content-Length the length is 0, and the request is complete at the blank line.
    const qsizetype length = request.header("content-length").value(0, "0").toLongLong();
    if (data.size() < headerEnd + 4 + length)
        return false;
    request.body = data.mid(headerEnd + 4, length);
    return true;
}

// Closing with a zero linger time makes the kernel send a reset instead of a clean end.
void reset(QTcpSocket* socket) {
    const linger hard{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer(Script script)
    : m_script(std::move(script)) {
    // Port 0 lets the system choose a free port, so several servers can run side by side.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl ScriptedHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

QByteArray ScriptedHttpServer::response(int status, const QByteArray& contentType,
                                        const QByteArray& body, const QByteArray& extraHeaders) {
    QByteArray raw = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    if (!contentType.isEmpty())
        raw += "Content-Type: " + contentType + "\r\n";
    raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Each line in extraHeaders must bring its own line ending, since none is added here.
    raw += extraHeaders + "Connection: close\r\n\r\n" + body;
    return raw;
}

void ScriptedHttpServer::serve(QTcpSocket* socket) {
    socket->setParent(this);
    // Shared with the lambda so that the bytes of a request arriving in pieces survive from one
    // readyRead to the next.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        RecordedRequest request;
        if (!parseRequest(*buffer, request))
            return;
        buffer->clear();
        m_requests.append(request);
        const Reply reply = m_script(request);
        switch (reply.action) {
        case Action::StaySilent:
            return;
        case Action::Reset:
            reset(socket);
            return;
        case Action::Respond:
            // The socket is the timer's context, so nothing is written once it has been deleted.
            QTimer::singleShot(reply.delayMs, socket, [socket, raw = reply.raw] {
                socket->write(raw);
                // Closes only after the pending bytes are sent. For a body shorter than its
                // Content-Length, this close is what cuts it off.
                socket->disconnectFromHost();
            });
            return;
        }
    });
}

} // namespace zelk::test
