#include "features/chat/OpenConversation.h"

namespace zelk {

using namespace Qt::StringLiterals;

OpenConversation::OpenConversation(QObject* parent)
    : QObject(parent)
    , m_conversation(newConversation()) {}

ChatRoomController* OpenConversation::newConversation() {
    auto* conversation = new ChatRoomController(this);
    conversation->setObjectName(u"chatRoomController"_s);
    return conversation;
}

void OpenConversation::setRoomId(const QString& roomId) {
    if (roomId == m_conversation->roomId())
        return;
    if (m_conversation->roomId().isEmpty()) {
        m_conversation->setRoomId(roomId);
        emit conversationChanged();
        return;
    }
    ChatRoomController* closing = m_conversation;
    m_conversation = newConversation();
    m_conversation->setRoomId(roomId);
    emit conversationChanged();
    // Out of the screen's objects at once; deleted once the bindings that held it are done.
    closing->setParent(nullptr);
    closing->deleteLater();
}

} // namespace zelk
