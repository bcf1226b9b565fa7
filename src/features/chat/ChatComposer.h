#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace zelk {

// What the composer of a conversation holds: the typed text, the message being answered
// (`replyingTo`) or edited (`editingMessage`, never both), and whether a send, an edit save
// or a forward runs (`isSending`, during which the composer sends nothing).
class ZELKCORE_EXPORT ChatComposer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isReplying READ isReplying NOTIFY replyingToChanged)
    Q_PROPERTY(zelk::MessageReference replyingTo READ replyingToValue NOTIFY replyingToChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editingMessageChanged)
    Q_PROPERTY(
        zelk::ChatMessage editingMessage READ editingMessageValue NOTIFY editingMessageChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)

public:
    explicit ChatComposer(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    std::optional<MessageReference> replyingTo() const { return m_replyingTo; }
    bool isReplying() const { return m_replyingTo.has_value(); }
    MessageReference replyingToValue() const { return m_replyingTo.value_or(MessageReference()); }
    bool isEditing() const { return m_editingMessage.has_value(); }
    ChatMessage editingMessageValue() const { return m_editingMessage.value_or(ChatMessage()); }
    bool isSending() const { return m_isSending; }
    void setSending(bool sending);

    // Answering a message ends an edit and empties the input.
    void setReplyingTo(const std::optional<MessageReference>& reference);
    // Editing puts the message's text in the input and ends a reply; what was typed before
    // waits aside.
    void startEditing(const ChatMessage& message);
    // Ends an edit (dismissed, saved, or the message deleted) and gives back what was typed
    // before it.
    Q_INVOKABLE void cancelEditing();
    Q_INVOKABLE void dismissReply() { setReplyingTo(std::nullopt); }

signals:
    void textChanged();
    void replyingToChanged();
    void editingMessageChanged();
    void isSendingChanged();

private:
    void setEditingMessage(const std::optional<ChatMessage>& message);

    QString m_text;
    // The unsent text an edit put aside.
    QString m_textBeforeEditing;
    std::optional<MessageReference> m_replyingTo;
    std::optional<ChatMessage> m_editingMessage;
    bool m_isSending = false;
};

} // namespace zelk
