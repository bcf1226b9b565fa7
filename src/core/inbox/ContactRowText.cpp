/*
 * Derives the short texts and marks of inbox rows from raw contact fields, without keeping state;
 * rowMarkFor decides which corner mark applies, and the badge and tick functions give its details.
 */
#include "core/inbox/ContactRowText.h"

#include <QDateTime>

namespace zelk {

QString contactPreview(const Contact& contact) {
    const QString preview = contact.lastMessagePreview.trimmed();
    if (!preview.isEmpty())
        return preview;
    const QString about = contact.about.value_or(QString()).trimmed();
    return about.isEmpty() ? QStringLiteral("Сообщение") : about;
}

QString formatContactTime(const QString& isoTime, const QDate& today) {
    const QDateTime parsed = QDateTime::fromString(isoTime.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // The conversion comes before the date is taken: at UTC+3, 23:30Z becomes 02:30 of the next
    // day, and that day is compared with `today`.
    const QDateTime local = parsed.toLocalTime();
    const QDate date = local.date();
    if (date == today)
        return local.toString(QStringLiteral("HH:mm"));
    if (date == today.addDays(-1))
        return QStringLiteral("Вчера");
    static const QStringList weekdays = {
        QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
        QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс"),
    };
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so Monday reads entry 0.
    return weekdays.at(date.dayOfWeek() - 1);
}

QString formatContactTime(const QString& isoTime) {
    return formatContactTime(isoTime, QDate::currentDate());
}

// Zero would give "0"; rowMarkFor picks the badge only from 1 on.
QString unreadBadgeText(int unreadCount) {
    return unreadCount >= 10 ? QStringLiteral("9+") : QString::number(unreadCount);
}

QString notificationBadgeText(int unreadCount) {
    if (unreadCount <= 0)
        return {};
    return unreadCount >= 100 ? QStringLiteral("99+") : QString::number(unreadCount);
}

DeliveryTick deliveryTickFor(const QString& deliveryStatus) {
    const bool known = deliveryStatus == QStringLiteral("displayed") ||
                       deliveryStatus == QStringLiteral("received");
    const QString status = known ? deliveryStatus : QStringLiteral("sent");
    // "displayed" gives a double accent tick, "received" a double plain one, anything else a
    // single plain one.
    return {
        .status = status,
        .isDouble = status != QStringLiteral("sent"),
        .isAccent = status == QStringLiteral("displayed"),
    };
}

RowMark rowMarkFor(const Contact& contact, const QString& currentUserId) {
    if (contact.unreadCount >= 1)
        return RowMark::UnreadBadge;
    // Unread messages win over the tick. The empty check keeps an unknown user from matching a
    // contact without a sender.
    if (!currentUserId.isEmpty() && currentUserId == contact.lastMessageSenderId)
        return RowMark::DeliveryTick;
    return RowMark::None;
}

} // namespace zelk
