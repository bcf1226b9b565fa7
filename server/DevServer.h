#pragma once

#include "DevServerOptions.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace zelk::server {

class AccountService;
class Database;
class DeliveryService;
class DemoBot;
class MessageEvents;
class MessageService;
class HttpFrontEnd;
class RealtimeHub;
class RoomService;

// The whole local ZELK service in one object: storage, REST routes, media and "/ws".
// Throws std::runtime_error from the constructor when the data folder cannot be used.
class DevServer : public QObject {
    Q_OBJECT

public:
    explicit DevServer(DevServerOptions options, QObject* parent = nullptr);
    ~DevServer() override;

    // Binds to the configured host and port; false when that fails.
    bool listen();
    quint16 port() const { return m_port; }
    // e.g. http://127.0.0.1:8787
    QUrl baseUrl() const;
    const DevServerOptions& options() const { return m_options; }

    // For the realtime side, which shares the storage and the message path.
    Database& database();
    AccountService& accounts();
    RoomService& rooms();
    MessageService& messages();
    DeliveryService& delivery();
    // Every stored, edited, deleted or re-acted message and every status change.
    MessageEvents& events();
    HttpFrontEnd& httpFrontEnd();
    RealtimeHub& realtime();
    // The assistant zelk_ai (answers only when that account exists).
    DemoBot& demoBot();

private:
    struct Parts;

    DevServerOptions m_options;
    std::unique_ptr<Parts> m_parts;
    quint16 m_port = 0;
};

} // namespace zelk::server
