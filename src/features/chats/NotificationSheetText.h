#pragma once

#include "models/AppNotification.h"
#include "zelkcore.h"

#include <QString>

// The texts of the notifications sheet.
namespace zelk {

// What a notification card says about the notification: the wall post's preview when
// there is one, else a generic line.
ZELKCORE_EXPORT QString notificationPreview(const AppNotification& notification);

// The line under the sheet's title: how many notifications are new.
ZELKCORE_EXPORT QString notificationsSubtitle(int unreadCount);

} // namespace zelk
