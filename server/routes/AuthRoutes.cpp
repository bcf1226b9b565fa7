/*
 * Each handler works in two stages. The first reads and checks the JSON body and looks up the
 * account, throwing at once on bad input; the second starts when the thread pool has finished with
 * the password, and calls the account service inside the reply's sendResultOf. Only copied values
 * and the shared PendingReply pass between the stages, because the request is a reference that the
 * later stage must not rely on. The pool runs nothing but PasswordHasher, so the account service
 * is never called from a pool thread.
 */
#include "routes/AuthRoutes.h"

#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "http/JsonInput.h"
#include "http/PendingReply.h"
#include "services/AccountService.h"
#include "services/PasswordHasher.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QtConcurrent/QtConcurrentRun>

namespace zelk::server {

namespace {

// The fields sign-up and sign-in share, held by value so that a copy can travel into the
// completion callback.
struct Credentials {
    QString userId;
    QString password;
    QString deviceName;
    QString platform;
};

// The user ID is trimmed but the password is taken as typed, because spaces may be part of it. The
// device fields have defaults, so a body with just userId and password yields "ZELK" and "web".
Credentials readCredentials(const ApiRequest& request) {
    const QJsonObject body = request.jsonObject();
    return Credentials{json::stringOr(body, QStringLiteral("userId"), {}).trimmed(),
                       json::stringOr(body, QStringLiteral("password"), {}),
                       json::stringOr(body, QStringLiteral("deviceName"), QStringLiteral("ZELK")),
                       json::stringOr(body, QStringLiteral("platform"), QStringLiteral("web"))};
}

// Runs done(result) on context's thread once future finishes; never after context is gone
// (the watcher dies with it), unlike QFuture::then(context, …) in Qt 6.4.
template <typename T, typename Done>
void whenFinished(QFuture<T> future, QObject* context, Done done) {
    // Parenting requires this call to be made on the thread context lives in, since a QObject and
    // its parent must share a thread.
    auto* watcher = new QFutureWatcher<T>(context);
    // Connected before setFuture, so that a future which has already finished still triggers the
    // callback.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, done = std::move(done)] {
                         // deleteLater, because the watcher is still emitting its own signal here.
                         // Its result stays readable below, and asking first means it is freed
                         // even if done throws.
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    watcher->setFuture(std::move(future));
}

// One answer for an unknown user, an empty password and a wrong password, so the reply does not
// tell which of them it was.
ApiError invalidCredentials() {
    return ApiError::withCode(401, QStringLiteral("invalid_credentials"));
}

} // namespace

// Owns neither argument. The registered handlers capture this object, so it and the account
// service must live as long as the router can call them.
AuthRoutes::AuthRoutes(AccountService& accounts, QObject* context)
    : m_accounts(accounts)
    , m_context(context) {}

void AuthRoutes::registerOn(ApiRouter& router) {
    router.addAsync(
        "POST", QStringLiteral("/v1/auth/sign-up"),
        [this](const ApiRequest& request, std::shared_ptr<PendingReply> reply) {
            const Credentials credentials = readCredentials(request);
            // Runs before hashing, so malformed input costs no pool work.
            AccountService::validateCredentials(credentials.userId, credentials.password);
            // An early exit that saves a hash. It does not settle the matter: another sign-up for
            // the same ID may finish while this one is hashing, so createUser checks again inside
            // its transaction.
            if (m_accounts.userExists(credentials.userId))
                throw ApiError::withCode(409, QStringLiteral("user_already_exists"));
            whenFinished(QtConcurrent::run(&PasswordHasher::hash, credentials.password), m_context,
                         [this, credentials, reply](const PasswordHash& hash) {
                             // The router's call has returned by now, so the 409 that signUp can
                             // still throw has to leave through the reply, like the result.
                             reply->sendResultOf([&] {
                                 const DeviceSession session = m_accounts.signUp(
                                     credentials.userId, hash, credentials.deviceName,
                                     credentials.platform);
                                 return HttpReply::json(session.toJson(), 201);
                             });
                         });
        },
        ApiRouter::Access::Public);

    router.addAsync(
        "POST", QStringLiteral("/v1/auth/sign-in"),
        [this](const ApiRequest& request, std::shared_ptr<PendingReply> reply) {
            const Credentials credentials = readCredentials(request);
            const std::optional<PasswordHash> stored = m_accounts.passwordOf(credentials.userId);
            // The dereference of stored below depends on this check. An empty password is refused
            // without running the hasher.
            if (!stored || credentials.password.isEmpty())
                throw invalidCredentials();
            whenFinished(QtConcurrent::run(&PasswordHasher::verify, credentials.password, *stored),
                         m_context, [this, credentials, reply](bool matches) {
                             reply->sendResultOf([&] {
                                 if (!matches)
                                     throw invalidCredentials();
                                 return HttpReply::json(m_accounts
                                                            .openSession(credentials.userId,
                                                                         credentials.deviceName,
                                                                         credentials.platform)
                                                            .toJson());
                             });
                         });
        },
        ApiRouter::Access::Public);

    // Registered without Access::Public, because the handler takes the account from
    // request.caller.
    router.addAsync(
        "PUT", QStringLiteral("/v1/profile/password"),
        [this](const ApiRequest& request, std::shared_ptr<PendingReply> reply) {
            const QJsonObject body = request.jsonObject();
            const QString current = json::requiredString(body, QStringLiteral("currentPassword"));
            const QString next = json::stringOr(body, QStringLiteral("newPassword"), {});
            // Repeats the minimum length of validateCredentials, which cannot be used here because
            // it also judges a user ID. A missing newPassword becomes an empty string and gets
            // this same field error.
            if (next.size() < 6) {
                throw ApiError::fieldErrors({{QStringLiteral("newPassword"),
                                              QJsonArray{QStringLiteral("не короче 6 символов")}}});
            }
            const std::optional<PasswordHash> stored = m_accounts.passwordOf(request.caller.userId);
            if (!stored)
                throw ApiError::unauthorized();
            const QString userId = request.caller.userId;
            // Verifying and rehashing form one pool job, so the event loop is not visited between
            // them. An empty result means the current password was wrong, and the new one is then
            // never hashed.
            const auto rehash = [current, next, stored = *stored]() -> std::optional<PasswordHash> {
                if (!PasswordHasher::verify(current, stored))
                    return std::nullopt;
                return PasswordHasher::hash(next);
            };
            whenFinished(QtConcurrent::run(rehash), m_context,
                         [this, userId, reply](const std::optional<PasswordHash>& hash) {
                             reply->sendResultOf([&] {
                                 // Thrown before setPassword, so a wrong current password leaves
                                 // the stored hash as it was.
                                 if (!hash)
                                     throw ApiError::withCode(
                                         403, QStringLiteral("invalid_current_password"));
                                 m_accounts.setPassword(userId, *hash);
                                 return HttpReply::ok();
                             });
                         });
        });
}

} // namespace zelk::server
