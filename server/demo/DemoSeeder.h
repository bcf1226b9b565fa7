#pragma once

#include <QString>

namespace zelk::server {

class AccountService;
class DeliveryService;
class FileStore;
class MessageService;
class ProfileService;
class RoomService;
class Database;

// The demo world of --demo: a few people with avatars, chats with several days of history,
// a group with two topics, wall posts with reactions, a notification and the bot zelk_ai.
// Created once; a data folder that already has the demo user is left as it is.
class DemoSeeder {
public:
    static inline const QString kDemoUserId = QStringLiteral("demo");
    static inline const QString kBotUserId = QStringLiteral("zelk_ai");

    struct Services {
        Database& db;
        AccountService& accounts;
        RoomService& rooms;
        ProfileService& profiles;
        MessageService& messages;
        DeliveryService& delivery;
        FileStore& files;
    };

    DemoSeeder(Services services, QString password);

    // True when it created the data now, false when it was there already.
    bool seed();

private:
    Services m_services;
    QString m_password;
};

} // namespace zelk::server
