#include "core/inbox/RoomActivityMap.h"

#include "core/inbox/InboxPreview.h"
#include "core/inbox/SentAt.h"
#include "models/ChatMessage.h"

namespace zelk {

bool RoomActivityMap::applyActivity(const QString& roomId, const RoomActivity& activity) {
    const auto previous = m_activities.constFind(roomId);
    if (previous != m_activities.cend() && !isActivityNewerOrSame(activity, *previous))
        return false;
    m_activities.insert(roomId, activity);
    return true;
}

bool RoomActivityMap::applyDeliveryStatus(const QString& deliveryStatus, const QString& messageId,
                                          const QString& roomId) {
    const auto activity = m_activities.find(roomId);
    if (activity == m_activities.end() || activity->messageId != messageId)
        return false;
    const QString merged = mergeDeliveryStatus(activity->deliveryStatus, deliveryStatus);
    if (merged == activity->deliveryStatus)
        return false;
    *activity = activity->copyWith(merged);
    return true;
}

QList<Contact>
RoomActivityMap::mergeContactsWithLocalActivity(const QList<Contact>& contacts) const {
    QList<Contact> merged;
    merged.reserve(contacts.size());
    for (const Contact& contact : contacts)
        merged.append(mergeContact(contact));
    return merged;
}

QList<Contact> RoomActivityMap::mergeRoom(const QList<Contact>& merged,
                                          const QString& roomId) const {
    QList<Contact> result = merged;
    for (qsizetype row = 0; row < merged.size(); ++row) {
        if (merged.at(row).roomId != roomId)
            continue;
        Contact next = mergeContact(merged.at(row));
        if (next != merged.at(row))
            result[row] = std::move(next);
    }
    return result;
}

Contact RoomActivityMap::mergeContact(const Contact& contact) const {
    const auto activity = m_activities.constFind(contact.roomId);
    if (activity != m_activities.cend() && isActivityNewerThanContact(*activity, contact)) {
        return contact.copyWith({.lastMessagePreview = activity->preview,
                                 .lastMessageAt = activity->sentAt,
                                 .lastMessageSenderId = activity->senderId,
                                 .lastMessageDeliveryStatus = activity->deliveryStatus});
    }
    return contact.copyWith({.lastMessagePreview = normalizePreview(contact.lastMessagePreview)});
}

bool RoomActivityMap::isActivityNewerThanContact(const RoomActivity& activity,
                                                 const Contact& contact) {
    if (activity.messageId.isEmpty())
        return false;
    // Equal times count as newer: the app's own copy of the message wins.
    return !(parseSentAt(activity.sentAt) < parseSentAt(contact.lastMessageAt));
}

bool RoomActivityMap::isActivityNewerOrSame(const RoomActivity& next,
                                            const RoomActivity& previous) {
    if (next.messageId == previous.messageId)
        return true;
    return !(parseSentAt(next.sentAt) < parseSentAt(previous.sentAt));
}

QString RoomActivityMap::mergeDeliveryStatus(const QString& current, const QString& incoming) {
    return ChatMessage::deliveryStatusRank(incoming) < ChatMessage::deliveryStatusRank(current)
               ? current
               : incoming;
}

} // namespace zelk
