#pragma once

#include "features/chat/ChatRoomController.h"
#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The conversation of the room a screen shows. Another room gets a conversation of its own
// and the previous one closes (its draft kept, its recording dropped, its requests left to
// fail quietly), so a screen can stay on view while the user moves from room to room.
// There is always a conversation, so the screen never binds to nothing.
class ZELKCORE_EXPORT OpenConversation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY conversationChanged)
    Q_PROPERTY(zelk::ChatRoomController* conversation READ conversation NOTIFY conversationChanged)

public:
    explicit OpenConversation(QObject* parent = nullptr);

    QString roomId() const { return m_conversation->roomId(); }
    void setRoomId(const QString& roomId);
    ChatRoomController* conversation() const { return m_conversation; }

signals:
    void conversationChanged();

private:
    ChatRoomController* newConversation();

    ChatRoomController* m_conversation;
};

} // namespace zelk
