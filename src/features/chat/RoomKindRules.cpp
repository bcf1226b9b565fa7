/*
 * Answers what the open conversation's room allows from its id, its active topic and its inbox
 * row, and keeps the loaded topics and the wait for a bot's answer. The topic questions go with
 * the current room kind to the free functions of TopicRules, so nothing derived is stored and a
 * new room id or topic takes effect at the next call. Set the room id before loading topics: an
 * empty id is no group room, and the load then returns at once.
 */
#include "features/chat/RoomKindRules.h"

#include "api/MessagesApi.h"
#include "core/inbox/InboxController.h"
#include "features/chat/BotRules.h"
#include "features/chat/TopicRules.h"
#include "models/VariantList.h"

namespace zelk {

RoomKindRules::RoomKindRules(InboxController* inbox, QObject* parent)
    : QObject(parent)
    , m_inbox(inbox) {
    m_botReplyTimer.setSingleShot(true);
    m_botReplyTimer.setInterval(defaultBotReplyWait);
    connect(&m_botReplyTimer, &QTimer::timeout, this, [this] { setBotReplyPending(false); });
}

void RoomKindRules::setRoomId(const QString& roomId) {
    if (m_roomId == roomId)
        return;
    m_roomId = roomId;
    emit roomIdChanged();
}

bool RoomKindRules::isGroupRoom() const {
    return isGroupRoomId(m_roomId);
}

void RoomKindRules::setActiveTopicId(const QString& topicId) {
    if (m_activeTopicId == topicId)
        return;
    m_activeTopicId = topicId;
    emit activeTopicIdChanged();
}

QVariantList RoomKindRules::topicList() const {
    return toVariantList(m_topics);
}

void RoomKindRules::appendTopic(const GroupTopic& topic) {
    m_topics.append(topic);
    emit topicsChanged();
}

bool RoomKindRules::isMessageInActiveTopic(const ChatMessage& message) const {
    return isMessageInTopic(message, isGroupRoom(), m_activeTopicId);
}

std::optional<QString> RoomKindRules::topicIdForRequests() const {
    return zelk::topicIdForRequests(isGroupRoom(), m_activeTopicId);
}

std::optional<QString> RoomKindRules::topicIdForOutgoing() const {
    return zelk::topicIdForOutgoing(isGroupRoom(), m_activeTopicId);
}

bool RoomKindRules::isCurrentBotRoom() const {
    if (!m_inbox)
        return false;
    const std::optional<Contact> row = findContact(m_inbox->contacts(), m_roomId);
    return row && isBotContact(*row);
}

QString RoomKindRules::deliveryStatusForOutgoing() const {
    return zelk::deliveryStatusForOutgoing(isCurrentBotRoom());
}

void RoomKindRules::setBotReplyPending(bool pending) {
    // Stopping first lets a repeated `true` begin the wait anew: with the default 90 seconds, a
    // second send at second 60 moves the end to second 150. The timeout itself also arrives here,
    // with `false`.
    m_botReplyTimer.stop();
    if (pending)
        m_botReplyTimer.start();
    if (m_botReplyPending == pending)
        return;
    m_botReplyPending = pending;
    emit botReplyPendingChanged();
}

QCoro::Task<> RoomKindRules::loadGroupTopicsIfNeeded(MessagesApi api, Session session) {
    if (!isGroupRoom() || m_isLoadingTopics || m_topicsLoadedForRoomId == m_roomId)
        co_return;
    QPointer self = this;
    const QString roomId = m_roomId;
    m_isLoadingTopics = true;
    emit topicsChanged();
    std::optional<QList<GroupTopic>> topics;
    try {
        auto fetch = api.fetchGroupTopics(roomId, session.authToken);
        topics = co_await std::move(fetch);
    } catch (...) {
        // Not fetched again while the conversation is open; nothing is shown.
    }
    // The object may be gone after the wait, so no member is touched before this check.
    if (!self)
        co_return;
    // A failure leaves the earlier list in place; an empty reply replaces it.
    if (topics)
        m_topics = *topics;
    // Set after a failure too, which makes the guard at the top refuse another fetch for this
    // room.
    m_topicsLoadedForRoomId = roomId;
    m_isLoadingTopics = false;
    emit topicsChanged();
}

} // namespace zelk
