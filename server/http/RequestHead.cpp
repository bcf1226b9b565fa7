/*
 * Finds where an HTTP request head ends in a growing buffer, then turns the complete head into the
 * few facts a RequestHead holds. endOf comes first and gives the cut; parse then takes the bytes
 * up to it, splits them into lines and checks each header line. Both accept lines ending in a bare
 * line feed as well as in CR LF. Neither keeps state between calls.
 */
#include "http/RequestHead.h"

#include <QList>

namespace zelk::server {

namespace {

QByteArray pathOf(const QByteArray& target) {
    qsizetype start = 0;
    // The absolute form "http://host/path" names the host too.
    if (const qsizetype scheme = target.indexOf("://"); scheme > 0 && !target.startsWith('/')) {
        start = target.indexOf('/', scheme + 3);
        if (start < 0)
            return QByteArrayLiteral("/");
    }
    qsizetype end = target.size();
    for (const char stop : {'?', '#'}) {
        if (const qsizetype at = target.indexOf(stop, start); at >= 0 && at < end)
            end = at;
    }
    return target.mid(start, end - start);
}

bool hasToken(const QByteArray& list, const QByteArray& token) {
    for (const QByteArray& item : list.split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<qint64> parseLength(const QByteArray& value) {
    // Eighteen digits always fit a qint64, so the conversion below cannot overflow; signs and
    // inner spaces are refused by the digit check.
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return value.toLongLong();
}

} // namespace

std::optional<qsizetype> RequestHead::endOf(const QByteArray& data, qsizetype from) {
    // For "GET / HTTP/1.1\r\n\r\n" the first line feed is at 15 and the result is 18. If the blank
    // line is only partly there, nothing is returned, so a later search must start no later than
    // that last line feed.
    for (qsizetype at = data.indexOf('\n', from); at >= 0; at = data.indexOf('\n', at + 1)) {
        if (at + 1 < data.size() && data[at + 1] == '\n')
            return at + 2;
        if (at + 2 < data.size() && data[at + 1] == '\r' && data[at + 2] == '\n')
            return at + 3;
    }
    return std::nullopt;
}

std::optional<RequestHead> RequestHead::parse(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Only trailing blank lines go; one between headers has no colon and fails the whole head
    // below.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return std::nullopt;

    const QList<QByteArray> requestLine = lines.first().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty())
        return std::nullopt;
    RequestHead result;
    result.method = requestLine[0];
    result.path = pathOf(requestLine[1]);
    result.headerCount = int(lines.size() - 1);

    bool upgradeToWebSocket = false;
    bool connectionUpgrade = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length") {
            const std::optional<qint64> length = parseLength(value);
            // Repeated lengths pass when the numbers agree: 5 and 5 are fine, 5 and 6 reject the
            // head.
            if (!length || (result.contentLength && *result.contentLength != *length))
                return std::nullopt;
            result.contentLength = length;
        } else if (name == "transfer-encoding") {
            result.hasTransferEncoding = true;
        } else if (name == "upgrade") {
            upgradeToWebSocket = value.compare("websocket", Qt::CaseInsensitive) == 0;
        } else if (name == "connection") {
            // Any Connection header may carry the token, as in "keep-alive, Upgrade", so matches
            // add up over repeated headers.
            connectionUpgrade = connectionUpgrade || hasToken(value, "upgrade");
        }
    }
    result.webSocketUpgrade = upgradeToWebSocket && connectionUpgrade;
    return result;
}

} // namespace zelk::server
