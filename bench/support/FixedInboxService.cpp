/*
 * Makes up an inbox of direct rooms and serves it from a minimal HTTP server on loopback. The
 * whole response, headers included, is put together once in the constructor, so that answering a
 * request costs little more than writing ready bytes.
 */
#include "FixedInboxService.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace zelk::bench {

namespace {
// Index 10 gets the attachments preview and 10 % 3 = 1 unread message; index 11 gets a text
// preview and 2 unread.
QJsonObject contactJson(int index) {
    const QString preview =
        index % 10 == 0
            ? uR"({"attachments":[{"fileName":"a.jpg","mimeType":"image/jpeg","sizeBytes":1024}]})"_s
            : u"Сообщение номер %1 в комнате"_s.arg(index);
    return {{u"roomId"_s, u"direct_alice__user%1"_s.arg(index)},
            {u"kind"_s, u"direct"_s},
            {u"label"_s, u"Пользователь %1"_s.arg(index)},
            {u"userId"_s, u"user%1"_s.arg(index)},
            {u"members"_s, QJsonArray{u"alice"_s, u"user%1"_s.arg(index)}},
            {u"unreadCount"_s, index % 3},
            {u"lastMessagePreview"_s, preview},
            {u"lastMessageAt"_s, timeAt(index)},
            {u"lastMessageSenderId"_s, u"user%1"_s.arg(index)},
            {u"lastMessageDeliveryStatus"_s, u"displayed"_s}};
}
} // namespace

QString timeAt(int minute) {
    // Minute 90, for example, gives 2026-01-01T01:30:00.000Z.
    return QDateTime::fromSecsSinceEpoch(1767225600 + minute * 60, Qt::UTC)
        .toString(Qt::ISODateWithMs);
}

QByteArray contactListBody(int roomCount) {
    QJsonArray contacts;
    for (int index = 0; index < roomCount; ++index)
        contacts.append(contactJson(index));
    return QJsonDocument(QJsonObject{{u"contacts"_s, contacts}}).toJson(QJsonDocument::Compact);
}

// Content-Length is the size of the UTF-8 bytes, not of the characters: the Cyrillic letters take
// two bytes each.
FixedJsonService::FixedJsonService(const QByteArray& body)
    : m_response("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body) {
    // Port 0 lets the system pick a free port, which baseUrl then reads back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* socket = nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write(m_response);
            // Closes only after the pending bytes are written, as "Connection: close" announces.
            socket->disconnectFromHost();
        });
        // Otherwise finished sockets would stay, as children of the server, until it is destroyed.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
}

QUrl FixedJsonService::baseUrl() const {
    return QUrl(u"http://127.0.0.1:%1"_s.arg(serverPort()));
}

} // namespace zelk::bench
