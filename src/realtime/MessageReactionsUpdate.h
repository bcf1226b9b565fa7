#pragma once

#include "models/MessageReaction.h"

#include <QList>
#include <QString>

namespace zelk {

// The reaction summary of a message of the joined room changed.
struct MessageReactionsUpdate {
    QString roomId;
    QString messageId;
    QList<MessageReaction> reactions;

    bool operator==(const MessageReactionsUpdate&) const = default;
};

} // namespace zelk
