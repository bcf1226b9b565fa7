#pragma once

#include "core/inbox/RoomActivity.h"
#include "models/Contact.h"
#include "zelkcore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zelk {

// The inbox's local knowledge: the latest known message of each room, and the rules that
// lay it over the service's contact list. Entries are replaced, never removed one by one.
class ZELKCORE_EXPORT RoomActivityMap {
public:
    // Stores the activity unless the room already has a newer one. True when stored.
    bool applyActivity(const QString& roomId, const RoomActivity& activity);
    // Raises the status of the room's latest message; never lowers it. True when changed.
    bool applyDeliveryStatus(const QString& deliveryStatus, const QString& messageId,
                             const QString& roomId);
    void clear() { m_activities.clear(); }

    // The contacts in their order, each showing the room's activity when it is at least as
    // new as the contact's last message, else the service's preview normalised. Rows that
    // need no change are not copied, so pass a list nobody else holds to avoid copying it.
    QList<Contact> mergeContactsWithLocalActivity(QList<Contact> contacts) const;
    // The same, only for the rows of one room; the others are taken as already merged.
    QList<Contact> mergeRoom(QList<Contact> merged, const QString& roomId) const;
    // One row as it should be shown; nothing when it already is.
    std::optional<Contact> mergedContact(const Contact& contact) const;

private:
    static bool isActivityNewerThanContact(const RoomActivity& activity, const Contact& contact);
    static bool isActivityNewerOrSame(const RoomActivity& next, const RoomActivity& previous);
    static QString mergeDeliveryStatus(const QString& current, const QString& incoming);

    QHash<QString, RoomActivity> m_activities;
};

} // namespace zelk
