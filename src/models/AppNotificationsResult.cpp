/*
 * Converts the notification list and its unread count from and to JSON, leaving each entry to
 * AppNotification.
 */
#include "models/AppNotificationsResult.h"

#include "models/JsonReading.h"
#include "models/VariantList.h"

#include <QJsonArray>

#include <algorithm>

namespace zelk {

using namespace Qt::StringLiterals;

AppNotificationsResult AppNotificationsResult::fromJson(const QJsonObject& object) {
    AppNotificationsResult result;
    result.notifications =
        json::objects(json::array(object, u"notifications"_s), &AppNotification::fromJson);
    // Counted first because it serves as the fallback below. With two unread entries and no
    // `unreadCount` the result is 2; a received 7 is kept, even if the list holds fewer.
    const auto unread = std::count_if(result.notifications.cbegin(), result.notifications.cend(),
                                      [](const AppNotification& n) { return n.isUnread(); });
    result.unreadCount = json::integer(object, u"unreadCount"_s, static_cast<int>(unread));
    return result;
}

QJsonObject AppNotificationsResult::toJson() const {
    QJsonArray list;
    for (const AppNotification& notification : notifications)
        list.append(notification.toJson());
    // The count is written explicitly, so reading it back keeps a number that differs from the
    // list.
    return {{u"notifications"_s, list}, {u"unreadCount"_s, unreadCount}};
}

QVariantList AppNotificationsResult::notificationList() const {
    return toVariantList(notifications);
}

} // namespace zelk
