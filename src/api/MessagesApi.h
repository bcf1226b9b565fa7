#pragma once

#include "models/ChatMessage.h"
#include "models/GroupTopic.h"
#include "models/UploadedFile.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zelk {

class ApiClient;

// The optional arguments of MessagesApi::fetchMessages.
struct FetchMessagesOptions {
    QString before = {}; // only messages older than this send time; "" for the newest
    int limit = 100;
    QString topicId = {}; // "" for every topic
};

// The optional arguments of MessagesApi::sendMessage.
struct SendMessageOptions {
    std::optional<QString> messageId = std::nullopt; // default: a new client message id
    std::optional<QString> sentAt = std::nullopt;    // default: now
    std::optional<QString> topicId = std::nullopt;
    std::optional<MessageReference> replyTo = std::nullopt;
    std::optional<MessageReference> forwardOf = std::nullopt;
};

// Everything done with messages over REST: history, offline queue, sending, editing, deleting,
// acknowledging, read marks, reactions, attachment uploads and group topics. Stateless: create
// one where needed over the shared client, which must outlive the calls. Every call is one
// request and fails with the client's RequestFailure, or JsonError for a mistyped member.
class ZELKCORE_EXPORT MessagesApi {
public:
    explicit MessagesApi(ApiClient* client);

    // A page of the room's history, in the service's order.
    QCoro::Task<QList<ChatMessage>> fetchMessages(QString roomId, QString token,
                                                  FetchMessagesOptions options = {}) const;
    // Messages of the user's rooms this device has not received yet; each carries its room.
    QCoro::Task<QList<ChatMessage>> fetchOfflineMessages(QString token) const;
    QCoro::Task<> sendMessage(QString ciphertext, QString kind, QString roomId,
                              QString senderDeviceId, QString senderId, QString token,
                              SendMessageOptions options = {}) const;
    // The answer; callers read its `editedAt`.
    QCoro::Task<QJsonObject> editMessage(QString ciphertext, QString messageId,
                                         QString token) const;
    QCoro::Task<> deleteMessage(QString messageId, QString token) const;
    QCoro::Task<> ackMessage(QString messageId, QString token) const;
    QCoro::Task<> markRoomRead(QString roomId, QString token) const;
    // Set or replace the user's one reaction; resolves to the message's new reaction list.
    QCoro::Task<QList<MessageReaction>> setReaction(QString emoji, QString messageId,
                                                    QString token) const;
    QCoro::Task<QList<MessageReaction>> deleteReaction(QString messageId, QString token) const;
    QCoro::Task<UploadedFile> uploadAttachment(QByteArray bytes, QString fileName, QString mimeType,
                                               QString token) const;
    // Topics with both an id and a title.
    QCoro::Task<QList<GroupTopic>> fetchGroupTopics(QString roomId, QString token) const;
    QCoro::Task<GroupTopic> createGroupTopic(QString roomId, QString title, QString token) const;

private:
    ApiClient* m_client;
};

} // namespace zelk
