#pragma once

namespace zelk::server {

class ApiRouter;
class DeliveryService;
class MessageService;

// Sending, history, edits, deletions, reactions, acknowledgements and read marks.
class MessageRoutes {
public:
    MessageRoutes(MessageService& messages, DeliveryService& delivery);
    void registerOn(ApiRouter& router);

private:
    MessageService& m_messages;
    DeliveryService& m_delivery;
};

} // namespace zelk::server
