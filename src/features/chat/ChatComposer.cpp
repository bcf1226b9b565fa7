/*
 * Keeps reply and edit mutually exclusive: starting one clears the other before it is set. Setters
 * signal only on a real change.
 */
#include "features/chat/ChatComposer.h"

#include <utility>

namespace zelk {

ChatComposer::ChatComposer(QObject* parent)
    : QObject(parent) {}

void ChatComposer::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

void ChatComposer::setSending(bool sending) {
    if (m_isSending == sending)
        return;
    m_isSending = sending;
    emit isSendingChanged();
}

void ChatComposer::setReplyingTo(const std::optional<MessageReference>& reference) {
    // Clearing a reply skips this block and so leaves the typed text alone, which startEditing()
    // relies on to save it.
    if (reference) {
        setEditingMessage(std::nullopt);
        setText({});
    }
    if (m_replyingTo == reference)
        return;
    m_replyingTo = reference;
    emit replyingToChanged();
}

void ChatComposer::startEditing(const ChatMessage& message) {
    setReplyingTo(std::nullopt);
    // Going from one edited message straight to another keeps the first draft; saving again would
    // replace it with the text of the message being edited.
    if (!isEditing())
        m_textBeforeEditing = m_text;
    setEditingMessage(message);
    setText(message.ciphertext);
}

void ChatComposer::cancelEditing() {
    if (!isEditing())
        return;
    setEditingMessage(std::nullopt);
    // The draft is handed back and emptied in one step.
    setText(std::exchange(m_textBeforeEditing, QString()));
}

void ChatComposer::setEditingMessage(const std::optional<ChatMessage>& message) {
    if (m_editingMessage == message)
        return;
    m_editingMessage = message;
    emit editingMessageChanged();
}

} // namespace zelk
