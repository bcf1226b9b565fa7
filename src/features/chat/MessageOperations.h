#pragma once

#include "core/Session.h"
#include "models/ChatMessage.h"
#include "models/Contact.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

namespace zelk {

class ChatRoomController;
class PendingOperation;

// What the user does to the messages of an open conversation: send (`_sendMessage`,
// `_sendMessageReliably`), reply, edit (`_startEditingMessage`, `_saveEditedMessage`),
// delete, react (`_toggleReaction`) and forward (`_sendForwardToTarget`). Each operation runs
// one at a time; a send, an edit save and a forward share one, so the composer is busy for
// all three. Failures become the conversation's one line under the list.
class MessageOperations : public QObject {
    Q_OBJECT
public:
    explicit MessageOperations(ChatRoomController& conversation);

    // Sends the composer's text, or saves it as the edit under way.
    void sendMessage();
    void startReply(const QString& messageId);
    void startEditingMessage(const QString& messageId);
    // The screen has asked for confirmation.
    void deleteMessage(const QString& messageId);
    void toggleReaction(const QString& messageId, const QString& emoji);
    // Makes sure there is somewhere to forward to, then asks the screen for its picker.
    void showForwardTargetPicker(const QString& messageId);
    void sendForwardToTarget(const QString& messageId, const Contact& target);

    // Hands a message already shown in the list to the service: two series of join
    // attempts over the socket, then one post over HTTP, whose failure is the send's
    // failure. True when the socket took it (its acknowledgement settles it later). Other
    // senders (attachments, voice and video notes) deliver through it too.
    QCoro::Task<bool> sendMessageReliably(ChatMessage message, Session session);
    // A send that failed keeps its message in the list with the error mark.
    void markSendFailed(const QString& messageId);
    // The operation a send, an edit save and a forward share.
    PendingOperation* sending() const { return m_sending; }

private:
    void saveEditedMessage(const QString& text, const Session& session);
    QCoro::Task<> deliverMessage(ChatMessage message, Session session);
    QCoro::Task<> saveEdit(QString messageId, QString text, Session session);
    QCoro::Task<> removeMessage(QString messageId, Session session);
    QCoro::Task<> applyReaction(QString messageId, QString emoji, bool mine, Session session);
    QCoro::Task<> pickForwardTarget(QString messageId);
    QCoro::Task<> forward(ChatMessage forward, Contact target, Session session);

    ChatRoomController& m_conversation;
    PendingOperation* m_sending;
    PendingOperation* m_deleting;
    PendingOperation* m_reacting;
    PendingOperation* m_pickingTarget;
};

} // namespace zelk
