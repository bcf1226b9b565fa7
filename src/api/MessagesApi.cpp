/*
 * Turns message operations into requests on the shared ApiClient and decodes the JSON answers. A
 * coroutine here first builds its path, query or body, then obtains the request from the client,
 * and only after that suspends. Once resumed it works with the answer and with its own by-value
 * parameters, which live in the coroutine frame. Failures leave as exceptions, except that the
 * offline fetch drops single entries it cannot parse.
 */
#include "api/MessagesApi.h"

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "models/JsonReading.h"
#include "models/OrderedJsonObject.h"

#include <QLoggingCategory>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcMessagesApi, "zelk.api.messages")

QString messagePath(const QString& messageId, QLatin1StringView suffix = {}) {
    return "/v1/messages/"_L1 + ApiPath::segment(messageId) + suffix;
}

// The suffix brings its own leading slash. Only the id goes through ApiPath::segment, so the
// slashes of the fixed parts stay separators.
QString roomPath(const QString& roomId, QLatin1StringView suffix) {
    return "/v1/rooms/"_L1 + ApiPath::segment(roomId) + suffix;
}

// An empty string counts as not given. The fallback is passed as a function so that it runs only
// when its value is needed.
QString givenOr(const std::optional<QString>& given, QString (*fallback)()) {
    return given && !given->isEmpty() ? *given : fallback();
}

// A reference without a message id adds nothing to the body, just like one that was not given.
void addReference(OrderedJsonObject& body, const std::optional<MessageReference>& reference,
                  const QString& prefix) {
    if (reference && !reference->messageId.isEmpty())
        reference->addTo(body, prefix);
}

} // namespace

MessagesApi::MessagesApi(ApiClient* client)
    : m_client(client) {}

// Each operation reads `m_client` before its first suspension only, so a MessagesApi made on
// the spot may go away while the request runs.

QCoro::Task<QList<ChatMessage>> MessagesApi::fetchMessages(QString roomId, QString token,
                                                           FetchMessagesOptions options) const {
    // The limit is part of each request, 100 unless the caller changes it. The other two filters
    // are left out when empty instead of being sent as empty parameters.
    ApiClient::QueryParameters query{{u"limit"_s, QString::number(options.limit)}};
    if (!options.before.isEmpty())
        query.append({u"before"_s, options.before});
    if (!options.topicId.isEmpty())
        query.append({u"topicId"_s, options.topicId});
    auto request = m_client->getJson(roomPath(roomId, "/messages"_L1), token, query);
    const QJsonObject answer = co_await std::move(request);
    // The room id is taken from the parameter and not from the entries. Capturing it by reference
    // is sound because it lives in the coroutine frame and nothing suspends after this point.
    co_return json::objects(json::array(answer, u"messages"_s), [&](const QJsonObject& item) {
        return ChatMessage::fromJson(item, roomId);
    });
}

QCoro::Task<QList<ChatMessage>> MessagesApi::fetchOfflineMessages(QString token) const {
    const ApiClient::QueryParameters query{{u"limit"_s, u"50"_s}};
    auto request = m_client->getJson(u"/v1/messages/offline"_s, token, query);
    const QJsonObject answer = co_await std::move(request);
    // Unlike a history page, an unreadable entry is left out: failing the whole answer would
    // hold up every message queued behind it at every poll.
    QList<ChatMessage> messages;
    for (const QJsonValue& element : json::array(answer, u"messages"_s)) {
        // For an element that is not an object, such as null or a number, toObject gives an empty
        // object. The isObject test below then skips that element without a log entry.
        const QJsonObject item = element.toObject();
        // The try block sits inside the loop so that one failure costs one entry: if the second of
        // three throws JsonError, the first and third are still returned. Other exception types,
        // and failures of the request itself, still end the call.
        try {
            if (element.isObject())
                messages.append(ChatMessage::fromJson(item, json::text(item, u"room_id"_s)));
        } catch (const JsonError& unreadable) {
            qCInfo(lcMessagesApi) << "offline message left out:" << unreadable.what();
        }
    }
    co_return messages;
}

QCoro::Task<> MessagesApi::sendMessage(QString ciphertext, QString kind, QString roomId,
                                       QString senderDeviceId, QString senderId, QString token,
                                       SendMessageOptions options) const {
    OrderedJsonObject body;
    body.add(u"roomId"_s, roomId);
    if (options.topicId && !options.topicId->isEmpty())
        body.add(u"topicId"_s, *options.topicId);
    // A missing id or send time is generated anew on each call, and the task returns neither. A
    // caller that must know the id, or repeat a send under the same one, has to pass it in.
    body.add(u"messageId"_s, givenOr(options.messageId, &ChatMessage::newMessageId))
        .add(u"senderId"_s, senderId)
        .add(u"senderDeviceId"_s, senderDeviceId)
        .add(u"ciphertext"_s, ciphertext)
        .add(u"sentAt"_s, givenOr(options.sentAt, &ChatMessage::currentSentAt))
        .add(u"kind"_s, kind);
    addReference(body, options.replyTo, u"replyTo"_s);
    addReference(body, options.forwardOf, u"forwardOf"_s);
    auto request = m_client->postJson(u"/v1/messages"_s, body, token);
    co_await std::move(request);
}

QCoro::Task<QJsonObject> MessagesApi::editMessage(QString ciphertext, QString messageId,
                                                  QString token) const {
    const QJsonObject body{{u"ciphertext"_s, ciphertext}};
    auto request = m_client->putJson(messagePath(messageId), body, token);
    co_return co_await std::move(request);
}

QCoro::Task<> MessagesApi::deleteMessage(QString messageId, QString token) const {
    auto request = m_client->deleteJson(messagePath(messageId), token);
    co_await std::move(request);
}

QCoro::Task<> MessagesApi::ackMessage(QString messageId, QString token) const {
    const QJsonObject body{{u"status"_s, u"received"_s}};
    auto request = m_client->postJson(messagePath(messageId, "/ack"_L1), body, token);
    co_await std::move(request);
}

QCoro::Task<> MessagesApi::markRoomRead(QString roomId, QString token) const {
    // There is nothing to send beyond the room in the path and the token, so std::nullopt takes
    // the place of a body.
    auto request = m_client->postJson(roomPath(roomId, "/read"_L1), std::nullopt, token);
    co_await std::move(request);
}

QCoro::Task<QList<MessageReaction>> MessagesApi::setReaction(QString emoji, QString messageId,
                                                             QString token) const {
    const QJsonObject body{{u"emoji"_s, emoji}};
    auto request = m_client->postJson(messagePath(messageId, "/reactions"_L1), body, token);
    const QJsonObject answer = co_await std::move(request);
    // The member is handed over as a raw value, undefined when the answer lacks it, so
    // parseReactions decides what a missing or odd list means.
    co_return ChatMessage::parseReactions(answer.value(u"reactions"_s));
}

QCoro::Task<QList<MessageReaction>> MessagesApi::deleteReaction(QString messageId,
                                                                QString token) const {
    auto request = m_client->deleteJson(messagePath(messageId, "/reactions"_L1), token);
    const QJsonObject answer = co_await std::move(request);
    co_return ChatMessage::parseReactions(answer.value(u"reactions"_s));
}

QCoro::Task<UploadedFile> MessagesApi::uploadAttachment(QByteArray bytes, QString fileName,
                                                        QString mimeType, QString token) const {
    auto request = m_client->uploadFile(bytes, fileName, mimeType, token);
    const QJsonObject answer = co_await std::move(request);
    const QJsonValue file = answer.value(u"file"_s);
    // A missing or null file passes this check and reaches fromJson as an empty object, while a
    // value of another type, such as "file": 5, throws here. Without the check toObject would turn
    // that 5 into an empty object too.
    if (!file.isObject() && !file.isUndefined() && !file.isNull())
        throw JsonError::wrongMember(u"file"_s, u"объектом"_s);
    co_return UploadedFile::fromJson(file.toObject());
}

QCoro::Task<QList<GroupTopic>> MessagesApi::fetchGroupTopics(QString roomId, QString token) const {
    auto request = m_client->getJson(roomPath(roomId, "/topics"_L1), token);
    const QJsonObject answer = co_await std::move(request);
    QList<GroupTopic> topics =
        json::objects(json::array(answer, u"topics"_s), &GroupTopic::fromJson);
    // Incomplete topics are removed after parsing, and the rest keep their order: of three topics
    // with the second lacking a title, the first and third remain.
    topics.removeIf([](const GroupTopic& topic) { return !topic.isComplete(); });
    co_return topics;
}

QCoro::Task<GroupTopic> MessagesApi::createGroupTopic(QString roomId, QString title,
                                                      QString token) const {
    const QJsonObject body{{u"title"_s, title}};
    auto request = m_client->postJson(roomPath(roomId, "/topics"_L1), body, token);
    const QJsonObject answer = co_await std::move(request);
    const QJsonValue topic = answer.value(u"topic"_s);
    // Stricter than the upload check: a missing or null topic is not an object either, so it
    // throws as well and the caller does not get a topic built from nothing.
    if (!topic.isObject())
        throw JsonError::wrongMember(u"topic"_s, u"объектом"_s);
    co_return GroupTopic::fromJson(topic.toObject());
}

} // namespace zelk
