#pragma once

#include "models/AppNotification.h"
#include "zelkcore.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The user's in-app notifications, in the order received, with the unread count of the bell.
struct ZELKCORE_EXPORT AppNotificationsResult {
    Q_GADGET
    QML_VALUE_TYPE(appNotificationsResult)
    Q_PROPERTY(QVariantList notifications READ notificationList)
    Q_PROPERTY(int unreadCount MEMBER unreadCount)

public:
    QList<AppNotification> notifications{};
    int unreadCount = 0;

    // `notifications` a list (non-objects skipped); `unreadCount` a number, or when absent the
    // number of unread entries. Any other shape throws JsonError.
    static AppNotificationsResult fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    QVariantList notificationList() const;

    bool operator==(const AppNotificationsResult&) const = default;
};

} // namespace zelk
