/*
 * Wraps the requests that tests of the service repeat: opening rooms, sending messages, and
 * reading back history and contacts. A room id from openDirect or createGroup feeds the other
 * calls, and the acting user is identified by the token. Only sendMessage returns the whole
 * HttpResult; the others return just the extracted value, which is empty when the answer lacks it.
 */
#pragma once

#include "TestHttpClient.h"
#include "TestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace zelk::test {

// Shortcuts over the REST interface for the service's own tests.
class ServerTestClient : public TestHttpClient {
public:
    using TestHttpClient::TestHttpClient;

    // An id as one percent-encoded path segment.
    static QString segment(const QString& id) {
        // For example, "a/b" becomes "a%2Fb" and stays one segment. The result is pure ASCII, so
        // Latin-1 loses nothing.
        return QString::fromLatin1(QUrl::toPercentEncoding(id));
    }

    QString openDirect(const TestUser& caller, const QString& otherId) {
        return postJson(QStringLiteral("/v1/rooms/direct"),
                        {{"participantUserIds", QJsonArray{otherId}}}, caller.token)
            .json()
            .value("roomId")
            .toString();
    }

    QString createGroup(const TestUser& owner, const QStringList& members,
                        const QString& title = QStringLiteral("Команда")) {
        return postJson(
                   QStringLiteral("/v1/rooms/group"),
                   {{"title", title}, {"participantUserIds", QJsonArray::fromStringList(members)}},
                   owner.token)
            .json()
            .value("roomId")
            .toString();
    }

    HttpResult sendMessage(const TestUser& sender, const QString& roomId, const QString& messageId,
                           const QString& text, QJsonObject extra = {}) {
        // extra is a copy. Its values for these five fields are overwritten, while sentAt and kind
        // below are only filled in when needed, so messages without their own time share one.
        extra.insert("roomId", roomId);
        extra.insert("messageId", messageId);
        extra.insert("senderId", sender.userId);
        extra.insert("senderDeviceId", sender.deviceId);
        extra.insert("ciphertext", text);
        if (!extra.contains("sentAt"))
            extra.insert("sentAt", QStringLiteral("2026-01-01T10:00:00.000Z"));
        // A kind that is missing or not a string becomes "text".
        extra.insert("kind", extra.value("kind").toString(QStringLiteral("text")));
        return postJson(QStringLiteral("/v1/messages"), extra, sender.token);
    }

    QJsonArray history(const TestUser& reader, const QString& roomId,
                       const QString& query = QString()) {
        // The query is appended as it stands, so it must bring its own question mark, as in
        // "?limit=5".
        return get(QStringLiteral("/v1/rooms/") + segment(roomId) + QStringLiteral("/messages") +
                       query,
                   reader.token)
            .json()
            .value("messages")
            .toArray();
    }

    QJsonObject contact(const TestUser& user, const QString& roomId) {
        const QJsonArray contacts =
            get(QStringLiteral("/v1/contact-list"), user.token).json().value("contacts").toArray();
        for (const QJsonValue& row : contacts) {
            if (row.toObject().value("roomId").toString() == roomId)
                return row.toObject();
        }
        // Also reached when the request itself failed, since the list is then empty.
        return {};
    }
};

} // namespace zelk::test
