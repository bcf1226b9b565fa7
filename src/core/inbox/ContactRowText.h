#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QDate>
#include <QString>

// The texts and marks of an inbox row and of the header's bell.
namespace zelk {

// The row's second line: the last message's preview, else the about text, else a stand-in.
ZELKCORE_EXPORT QString contactPreview(const Contact& contact);

// The time of the last message as the inbox shows it, relative to `today` (local dates):
// "HH:mm" today, "Вчера" the day before, else the short weekday; "" when unreadable.
ZELKCORE_EXPORT QString formatContactTime(const QString& isoTime, const QDate& today);
ZELKCORE_EXPORT QString formatContactTime(const QString& isoTime);

// The unread badge of a row: the count, or "9+" from 10 on.
ZELKCORE_EXPORT QString unreadBadgeText(int unreadCount);

// The bell's pill: "" (no pill) for no unread notifications, the count, or "99+" from 100 on.
ZELKCORE_EXPORT QString notificationBadgeText(int unreadCount);

// How the delivery status of the user's own last message is drawn.
struct DeliveryTick {
    // "sent", "received" or "displayed": anything unknown is shown as sent.
    QString status;
    bool isDouble = false;
    // Drawn in the accent colour (read) rather than the secondary text colour.
    bool isAccent = false;
};
ZELKCORE_EXPORT DeliveryTick deliveryTickFor(const QString& deliveryStatus);

// What the lower right corner of a row holds.
enum class RowMark { None, UnreadBadge, DeliveryTick };
ZELKCORE_EXPORT RowMark rowMarkFor(const Contact& contact, const QString& currentUserId);

} // namespace zelk
