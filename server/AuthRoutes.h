#pragma once

#include <QObject>

namespace zelk::server {

class AccountService;
class ApiRouter;
class Database;
class RoomService;

// Sign-up, sign-in and password change. Hashing runs on the thread pool so that the event
// loop keeps serving other requests meanwhile.
class AuthRoutes {
public:
    AuthRoutes(Database& db, AccountService& accounts, RoomService& rooms, QObject* context);
    void registerOn(ApiRouter& router);

private:
    Database& m_db;
    AccountService& m_accounts;
    RoomService& m_rooms;
    QObject* m_context;
};

} // namespace zelk::server
