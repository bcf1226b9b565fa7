#pragma once

#include "core/Session.h"
#include "models/ChatMessage.h"
#include "models/GroupTopic.h"
#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace zelk {

class InboxController;
class MessagesApi;

// What kind of room a conversation is and what follows from it: a group room has topics
// (the active one decides which messages are shown and which topic a send carries); a bot
// room shows sends as displayed at once and waits up to 90 seconds for the bot's answer.
class ZELKCORE_EXPORT RoomKindRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(bool isGroupRoom READ isGroupRoom NOTIFY roomIdChanged)
    Q_PROPERTY(
        QString activeTopicId READ activeTopicId WRITE setActiveTopicId NOTIFY activeTopicIdChanged)
    Q_PROPERTY(QVariantList topics READ topicList NOTIFY topicsChanged)
    Q_PROPERTY(bool isLoadingTopics READ isLoadingTopics NOTIFY topicsChanged)
    Q_PROPERTY(bool botReplyPending READ botReplyPending NOTIFY botReplyPendingChanged)

public:
    static constexpr std::chrono::seconds defaultBotReplyWait{90};

    RoomKindRules(InboxController* inbox, QObject* parent = nullptr);

    void setRoomId(const QString& roomId);
    bool isGroupRoom() const;
    QString activeTopicId() const { return m_activeTopicId; }
    void setActiveTopicId(const QString& topicId);
    QVariantList topicList() const;
    // A topic created while the conversation is open, after the loaded ones.
    void appendTopic(const GroupTopic& topic);
    bool isLoadingTopics() const { return m_isLoadingTopics; }
    bool botReplyPending() const { return m_botReplyPending; }

    bool isMessageInActiveTopic(const ChatMessage& message) const;
    std::optional<QString> topicIdForRequests() const;
    std::optional<QString> topicIdForOutgoing() const;

    // Read from the inbox as it is now: the room's row is a direct room with a bot.
    bool isCurrentBotRoom() const;
    QString deliveryStatusForOutgoing() const;
    // Starts (or ends) the wait for the bot's answer; it ends by itself after the wait.
    void setBotReplyPending(bool pending);
    void setBotReplyWait(std::chrono::milliseconds wait) { m_botReplyTimer.setInterval(wait); }

    // Fetches a group room's topics once per room; a failure is not retried and shows nothing.
    QCoro::Task<> loadGroupTopicsIfNeeded(MessagesApi api, Session session);

signals:
    void roomIdChanged();
    void activeTopicIdChanged();
    void topicsChanged();
    void botReplyPendingChanged();

private:
    QPointer<InboxController> m_inbox;
    QString m_roomId;
    QString m_activeTopicId = QStringLiteral("general");
    QList<GroupTopic> m_topics;
    QString m_topicsLoadedForRoomId;
    bool m_isLoadingTopics = false;
    bool m_botReplyPending = false;
    QTimer m_botReplyTimer;
};

} // namespace zelk
