/*
 * Lists the caller's notifications and marks one as read. Both routes take the user ID from the
 * authenticated caller and never from the request's own data.
 */
#include "routes/NotificationRoutes.h"

#include "http/ApiRouter.h"
#include "services/NotificationService.h"

namespace zelk::server {

NotificationRoutes::NotificationRoutes(NotificationService& notifications)
    : m_notifications(notifications) {}

void NotificationRoutes::registerOn(ApiRouter& router) {
    router.add("GET", QStringLiteral("/v1/notifications"), [this](const ApiRequest& request) {
        return HttpReply::json(m_notifications.listJson(request.caller.userId));
    });

    router.add("POST", QStringLiteral("/v1/notifications/{}/read"),
               [this](const ApiRequest& request) {
                   // The user ID goes along with the notification ID, so the service knows whose
                   // entry is meant.
                   m_notifications.markRead(request.caller.userId, request.args[0]);
                   return HttpReply::ok();
               });
}

} // namespace zelk::server
