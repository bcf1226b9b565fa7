/*
 * Connects the notification endpoints to a NotificationService that it references but does not
 * own.
 */
#pragma once

namespace zelk::server {

class ApiRouter;
class NotificationService;

class NotificationRoutes {
public:
    explicit NotificationRoutes(NotificationService& notifications);
    void registerOn(ApiRouter& router);

private:
    NotificationService& m_notifications;
};

} // namespace zelk::server
