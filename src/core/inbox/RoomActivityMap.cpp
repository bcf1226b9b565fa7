/*
 * Keeps the latest known message per room and lays it over the contacts that the service lists.
 * applyActivity and applyDeliveryStatus change the stored entries and report whether they did; the
 * merge methods only read them. Both list merges leave the decision to mergedContact, which picks
 * either the stored activity or the contact's own preview, normalised. Ordering rests on
 * parseSentAt, so times are compared as moments and not as text.
 */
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
    // Only the latest message is kept, so a status for an earlier one is dropped.
    if (activity == m_activities.end() || activity->messageId != messageId)
        return false;
    const QString merged = mergeDeliveryStatus(activity->deliveryStatus, deliveryStatus);
    if (merged == activity->deliveryStatus)
        return false;
    *activity = activity->copyWith(merged);
    return true;
}

QList<Contact> RoomActivityMap::mergeContactsWithLocalActivity(QList<Contact> contacts) const {
    for (qsizetype row = 0; row < contacts.size(); ++row) {
        if (std::optional<Contact> merged = mergedContact(std::as_const(contacts).at(row)))
            contacts[row] = std::move(*merged);
    }
    return contacts;
}

QList<Contact> RoomActivityMap::mergeRoom(QList<Contact> merged, const QString& roomId) const {
    for (qsizetype row = 0; row < merged.size(); ++row) {
        const Contact& contact = std::as_const(merged).at(row);
        // The loop goes on after a match, so a room listed twice is updated in both rows.
        if (contact.roomId != roomId)
            continue;
        if (std::optional<Contact> next = mergedContact(contact))
            merged[row] = std::move(*next);
    }
    return merged;
}

std::optional<Contact> RoomActivityMap::mergedContact(const Contact& contact) const {
    const auto activity = m_activities.constFind(contact.roomId);
    if (activity != m_activities.cend() && isActivityNewerThanContact(*activity, contact)) {
        // Nothing is returned when all four fields already match, which spares the callers a write
        // that could detach a shared list.
        if (contact.lastMessagePreview == activity->preview &&
            contact.lastMessageAt == activity->sentAt &&
            contact.lastMessageSenderId == activity->senderId &&
            contact.lastMessageDeliveryStatus == activity->deliveryStatus) {
            return std::nullopt;
        }
        return contact.copyWith({.lastMessagePreview = activity->preview,
                                 .lastMessageAt = activity->sentAt,
                                 .lastMessageSenderId = activity->senderId,
                                 .lastMessageDeliveryStatus = activity->deliveryStatus});
    }
    // Reached when there is no activity or the contact's message is newer. A trimmed preview that
    // is not JSON comes back equal, so the row stays untouched.
    QString preview = normalizePreview(contact.lastMessagePreview);
    if (preview == contact.lastMessagePreview)
        return std::nullopt;
    return contact.copyWith({.lastMessagePreview = std::move(preview)});
}

bool RoomActivityMap::isActivityNewerThanContact(const RoomActivity& activity,
                                                 const Contact& contact) {
    // An activity without a message id can be stored, but it never covers the contact's own data.
    if (activity.messageId.isEmpty())
        return false;
    // Equal times count as newer: the app's own copy of the message wins.
    return !(parseSentAt(activity.sentAt) < parseSentAt(contact.lastMessageAt));
}

bool RoomActivityMap::isActivityNewerOrSame(const RoomActivity& next,
                                            const RoomActivity& previous) {
    // The same message replaces itself even with an earlier time, so its preview or time can still
    // be corrected.
    if (next.messageId == previous.messageId)
        return true;
    // An unreadable time counts as 1970: such an activity cannot replace a dated one, but it does
    // replace another undated one.
    return !(parseSentAt(next.sentAt) < parseSentAt(previous.sentAt));
}

QString RoomActivityMap::mergeDeliveryStatus(const QString& current, const QString& incoming) {
    // On equal ranks the incoming status wins, so a different text of the same rank still counts
    // as a change.
    return ChatMessage::deliveryStatusRank(incoming) < ChatMessage::deliveryStatusRank(current)
               ? current
               : incoming;
}

} // namespace zelk
