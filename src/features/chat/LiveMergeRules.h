#pragma once

#include "models/MessageReaction.h"
#include "zelkcore.h"

#include <QList>
#include <QString>

// How live events of the room change a message that is already shown.
namespace zelk {

// A delivery status only moves forward: "sent" < "received" < "displayed". An unknown
// current status ranks as "sent"; an unknown incoming one changes nothing.
ZELKCORE_EXPORT QString mergeDeliveryStatus(const QString& current, const QString& incoming);

// A reactions broadcast carries everyone's counts but no per-user mark: the counts and order
// come from the broadcast, the user's own marks from the reactions already shown.
ZELKCORE_EXPORT QList<MessageReaction> mergeReactionUpdate(const QList<MessageReaction>& current,
                                                           const QList<MessageReaction>& incoming);

} // namespace zelk
