/*
 * Combines the delivery status and reactions already shown with what a live event brings,
 * returning new values and changing neither input.
 */
#include "features/chat/LiveMergeRules.h"

#include <QStringList>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// -1 for a status outside the order.
qsizetype liveStatusRank(const QString& status) {
    static const QStringList order{u"sent"_s, u"received"_s, u"displayed"_s};
    return order.indexOf(status);
}

} // namespace

QString mergeDeliveryStatus(const QString& current, const QString& incoming) {
    const qsizetype incomingRank = liveStatusRank(incoming);
    if (incomingRank < 0)
        return current;
    // Raising an unknown current status from -1 to 0 means an incoming "sent" does not replace it,
    // while "received", with rank 1, does.
    return incomingRank > std::max<qsizetype>(liveStatusRank(current), 0) ? incoming : current;
}

QList<MessageReaction> mergeReactionUpdate(const QList<MessageReaction>& current,
                                           const QList<MessageReaction>& incoming) {
    QList<MessageReaction> merged;
    merged.reserve(incoming.size());
    // An emoji missing from the broadcast drops out, along with the user's mark on it.
    for (const MessageReaction& reaction : incoming) {
        const bool mine = std::any_of(current.begin(), current.end(), [&](const auto& shown) {
            return shown.emoji == reaction.emoji && shown.reactedByMe;
        });
        merged.append({.emoji = reaction.emoji, .count = reaction.count, .reactedByMe = mine});
    }
    return merged;
}

} // namespace zelk
