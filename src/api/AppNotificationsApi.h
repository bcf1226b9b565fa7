#pragma once

#include "models/AppNotificationsResult.h"
#include "zelkcore.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zelk {

class ApiClient;

// The user's in-app notifications: the list with its unread count, and marking one as read.
// One instance is shared over the shared client, which must outlive the calls.
class ZELKCORE_EXPORT AppNotificationsApi {
public:
    explicit AppNotificationsApi(ApiClient* client);

    QCoro::Task<AppNotificationsResult> fetch(QString token) const;
    QCoro::Task<> markRead(QString id, QString token) const;

private:
    ApiClient* m_client;
};

} // namespace zelk
