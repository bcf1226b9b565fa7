#pragma once

#include <QObject>

namespace zelk::server {

class AccountService;
class ApiRouter;

// Sign-up, sign-in and password change. Hashing runs on the thread pool so that the event
// loop keeps serving other requests meanwhile.
class AuthRoutes {
public:
    AuthRoutes(AccountService& accounts, QObject* context);
    void registerOn(ApiRouter& router);

private:
    AccountService& m_accounts;
    QObject* m_context;
};

} // namespace zelk::server
