#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class ChatRoomController;
class InboxController;
class SessionController;

// What the conversation's header shows: the room's name, picture and status line, taken from
// the room's inbox row (which may be missing), the presence the room announces and the bot's
// typing. Follows the session, the inbox and the conversation as they change.
class ZELKCORE_EXPORT ChatRoomHeader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::ChatRoomController* conversation READ conversation WRITE setConversation NOTIFY
                   conversationChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY changed)
    Q_PROPERTY(bool online READ online NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    // The name area acts only for a signed-in user.
    Q_PROPERTY(bool canAct READ canAct NOTIFY changed)
    Q_MOC_INCLUDE("features/chat/ChatRoomController.h")

public:
    // Takes the session and the inbox of the current composition root.
    explicit ChatRoomHeader(QObject* parent = nullptr);

    ChatRoomController* conversation() const { return m_conversation; }
    void setConversation(ChatRoomController* conversation);

    QString title() const { return m_shown.title; }
    QString subtitle() const { return m_shown.subtitle; }
    bool isGroup() const { return m_shown.isGroup; }
    bool online() const { return m_shown.online; }
    QString avatarUrl() const { return m_shown.avatarUrl; }
    QString initials() const { return m_shown.initials; }
    bool canAct() const { return m_shown.canAct; }

    // The name area or "more" was tapped: a group's sheet, else the person's profile.
    Q_INVOKABLE void activate();

signals:
    void conversationChanged();
    void changed();
    void groupInfoRequested(const QString& title);
    void profileRequested(const QString& location);

private:
    struct Shown {
        QString title;
        QString subtitle;
        bool isGroup = false;
        bool online = false;
        QString avatarUrl;
        QString initials;
        bool canAct = false;
        // The person of a direct room, whose profile the header opens.
        QString userId;
        bool operator==(const Shown&) const = default;
    };

    void update();
    Shown compute() const;

    QPointer<SessionController> m_session;
    QPointer<InboxController> m_inbox;
    QPointer<ChatRoomController> m_conversation;
    QUrl m_serverUrl;
    Shown m_shown;
};

} // namespace zelk
