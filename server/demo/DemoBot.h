#pragma once

#include "http/ApiRequest.h"
#include "services/MessageRecord.h"

#include <QObject>
#include <QString>

#include <chrono>

namespace zelk::server {

class Database;
class DeliveryService;
class MessageEvents;
class MessageService;
class RoomService;

// The assistant zelk_ai: reads each text message sent to it in its direct room and answers a
// moment later through the ordinary send path, so the answer reaches sockets, acknowledgements
// and offline queues like anyone's message. It never logs what it was told.
class DemoBot : public QObject {
    Q_OBJECT

public:
    struct Services {
        Database& db;
        RoomService& rooms;
        MessageService& messages;
        DeliveryService& delivery;
        MessageEvents& events;
    };

    explicit DemoBot(Services services, QObject* parent = nullptr);

    void setReplyDelay(std::chrono::milliseconds delay) { m_replyDelay = delay; }

    // The answer to one text: short, Russian and always the same for the same text.
    static QString replyTo(const QString& text);

private:
    void consider(const MessageRecord& message);
    void answer(const MessageRecord& message);
    // One of the bot's devices; none when the bot has no account.
    std::optional<AuthUser> botDevice() const;

    Services m_services;
    std::chrono::milliseconds m_replyDelay{1000};
};

} // namespace zelk::server
