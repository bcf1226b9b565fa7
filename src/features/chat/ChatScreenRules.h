#pragma once

#include "models/ChatMessage.h"
#include "models/Contact.h"
#include "zelkcore.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

// The texts of the conversation screen that follow from its data: the header's subtitle and
// initials, the day dividers of the list, what copying a message takes, and which tapped links
// are group invitations.
namespace zelk {

// What the header knows about the room's presence and its bot.
struct HeaderPresence {
    QString presenceUserId;
    // Unset until the service announces someone's presence.
    std::optional<bool> presenceOnline;
    bool botReplyPending = false;
};

// The room's row shows its person online: always for a bot, else a direct room whose person
// the last presence event announced online.
ZELKCORE_EXPORT bool isContactOnline(const std::optional<Contact>& row,
                                     const HeaderPresence& presence);
// The header's second line from the row alone; "" when it has nothing to say (the screen then
// says "Информация о группе" or "не в сети").
ZELKCORE_EXPORT QString buildSubtitle(const std::optional<Contact>& row,
                                      const HeaderPresence& presence);
// Up to two upper-cased initials of a title; "ZK" for a blank one.
ZELKCORE_EXPORT QString buildInitials(const QString& title);
// The author shown above a message in a group: the display name, else the sender id.
ZELKCORE_EXPORT QString senderLabel(const ChatMessage& message);

// A message's day as the divider above it says it: "сегодня", else "5 марта 2024"; "" when
// the time cannot be read. Days are local.
ZELKCORE_EXPORT QString formatDayDivider(const QString& sentAt, const QDate& today);
ZELKCORE_EXPORT QString formatDayDivider(const QString& sentAt);
// Whether a message starts a new day after `previous` (the message just older, none for the
// oldest loaded).
ZELKCORE_EXPORT bool shouldShowDayDivider(const std::optional<QString>& previousSentAt,
                                          const QString& sentAt);

// What "Скопировать" puts on the clipboard: the attachment's address or name, a forward's
// quoted text and its own, else the text; "" when there is nothing to copy.
ZELKCORE_EXPORT QString copyableText(const ChatMessage& message);

// The group a tapped link invites to, when the link points at the service's own web host (or
// its "www" subdomain) with "?joinGroup=ID" or the path "/join-group/ID".
ZELKCORE_EXPORT std::optional<QString> extractJoinGroupRoomId(const QString& link,
                                                              const QUrl& serviceUrl);

} // namespace zelk
