#pragma once

#include <QByteArray>

#include <optional>

namespace zelk::server {

// What the connection guard needs to know of one request head (request line and headers).
struct RequestHead {
    QByteArray method;
    // The target's path as sent (still percent-encoded), without the query.
    QByteArray path;
    int headerCount = 0;
    std::optional<qint64> contentLength;
    bool hasTransferEncoding = false;
    // Asks to become a WebSocket: the HTTP server hands such a connection over.
    bool webSocketUpgrade = false;

    // Just past the blank line that ends the head in data, searching from a line end at or
    // after from; nothing while the head goes on.
    static std::optional<qsizetype> endOf(const QByteArray& data, qsizetype from = 0);
    // A complete head; nothing when it is malformed (no request line, a header line without a
    // name, an unreadable or conflicting Content-Length).
    static std::optional<RequestHead> parse(const QByteArray& head);
};

} // namespace zelk::server
