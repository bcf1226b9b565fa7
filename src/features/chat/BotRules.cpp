/*
 * Decides from the id's spelling whether a user is a bot, and from that the first delivery status
 * of an outgoing message.
 */
#include "features/chat/BotRules.h"

namespace zelk {

using namespace Qt::StringLiterals;

bool isBotUserId(const QString& userId) {
    const QString id = userId.trimmed().toLower();
    // "zelk_quillmor" has to be listed by name, as it contains neither "ai" nor "bot".
    if (id == "zelk_ai"_L1 || id == "zelk_quillmor"_L1)
        return true;
    if (id.startsWith("zelk_"_L1) && (id.contains("ai"_L1) || id.contains("bot"_L1)))
        return true;
    // The underscore is part of the match: "my_bot" passes, "robot" does not.
    return id.startsWith("bot_"_L1) || id.endsWith("_bot"_L1);
}

bool isBotContact(const Contact& contact) {
    return contact.kind == "direct"_L1 && isBotUserId(contact.userIdText());
}

std::optional<Contact> findContact(const QList<Contact>& contacts, const QString& roomId) {
    for (const Contact& contact : contacts) {
        if (contact.roomId == roomId)
            return contact;
    }
    return std::nullopt;
}

QString deliveryStatusForOutgoing(bool isBotRoom) {
    return isBotRoom ? u"displayed"_s : u"sent"_s;
}

QString deliveryStatusForTarget(const Contact& target) {
    return deliveryStatusForOutgoing(isBotContact(target));
}

} // namespace zelk
