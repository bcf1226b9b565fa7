#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

#include <optional>

// Bot rooms: a direct room with a bot answers at once, so what the user sends there is shown
// as already displayed.
namespace zelk {

ZELKCORE_EXPORT bool isBotUserId(const QString& userId);
// A direct room whose other member is a bot.
ZELKCORE_EXPORT bool isBotContact(const Contact& contact);
// The inbox row of `roomId`, none when the inbox has no such row.
ZELKCORE_EXPORT std::optional<Contact> findContact(const QList<Contact>& contacts,
                                                   const QString& roomId);
// The status a message sent into a room starts with: "displayed" in a bot room, else "sent".
ZELKCORE_EXPORT QString deliveryStatusForOutgoing(bool isBotRoom);
ZELKCORE_EXPORT QString deliveryStatusForTarget(const Contact& target);

} // namespace zelk
