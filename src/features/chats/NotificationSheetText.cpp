#include "features/chats/NotificationSheetText.h"

#include <QJsonValue>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

QString notificationPreview(const AppNotification& notification) {
    if (notification.type != u"wall_post")
        return u"Новое уведомление"_s;
    const QJsonValue preview = notification.payload.value("preview"_L1);
    // Any JSON value counts, in its text form (a number is shown as its digits).
    const QString text =
        preview.isNull() || preview.isUndefined() ? QString() : preview.toVariant().toString();
    if (text.trimmed().isEmpty())
        return u"Новая запись на стене"_s;
    return u"Новая запись на стене: "_s + text.trimmed();
}

QString notificationsSubtitle(int unreadCount) {
    if (unreadCount < 1)
        return u"Новых уведомлений нет"_s;
    return QString::number(unreadCount) + u" новых"_s;
}

} // namespace zelk
