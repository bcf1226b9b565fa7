/*
 * Keeps users, their password hashes, devices and login tokens in the database. Signing up creates
 * the user and then opens a session; signing in just opens a session, after the route has verified
 * the password. A session is a new device row plus a token whose plain text goes to the client
 * once, while the database holds its digest. Each later request brings the token back, and
 * authenticate digests it again to find the user and device.
 */
#include "services/AccountService.h"

#include "Clock.h"
#include "RandomBytes.h"
#include "http/ApiError.h"
#include "services/RoomService.h"
#include "storage/Database.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace zelk::server {

namespace {

// Counts of random bytes, not characters. Hex doubles them, so a token has 64 characters and a
// device ID 28: "dev_" plus 24 digits.
constexpr int kTokenBytes = 32;
constexpr int kDeviceIdBytes = 12;
constexpr int kMinPasswordLength = 6;

// Storing and looking up must both go through this function, or no token would match. Tokens are
// hex text, so the Latin-1 conversion loses nothing.
QByteArray tokenDigest(const QString& token) {
    return QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256);
}

} // namespace

// Carries the plain token, which cannot be recovered later from the stored digest.
QJsonObject DeviceSession::toJson() const {
    return {{QStringLiteral("authToken"), authToken},
            {QStringLiteral("userId"), userId},
            {QStringLiteral("deviceId"), deviceId},
            {QStringLiteral("deviceName"), deviceName}};
}

AccountService::AccountService(Database& db, RoomService& rooms)
    : m_db(db)
    , m_rooms(rooms) {}

// Gathers the errors of both fields before throwing, so "ab" with "12345" reports userId and
// password together.
void AccountService::validateCredentials(const QString& userId, const QString& password) {
    // Static, so the pattern is compiled once and not on each call.
    static const QRegularExpression userIdRule(QStringLiteral("^[A-Za-z0-9._-]{3,32}$"));
    QJsonObject fields;
    if (!userIdRule.match(userId).hasMatch()) {
        fields.insert(QStringLiteral("userId"),
                      QJsonArray{QStringLiteral("3-32 символа: латиница, цифры, точка, дефис "
                                                "или подчёркивание")});
    }
    if (password.size() < kMinPasswordLength) {
        fields.insert(QStringLiteral("password"),
                      QJsonArray{QStringLiteral("не короче 6 символов")});
    }
    if (!fields.isEmpty())
        throw ApiError::fieldErrors(fields);
}

// The query selects a constant, so a valid value means that a row exists.
bool AccountService::userExists(const QString& userId) const {
    return m_db.scalar(QStringLiteral("SELECT 1 FROM users WHERE user_id = ?"), {userId}).isValid();
}

// The check and the insert share a transaction, so the answer still holds when the row is written.
// The wall is made in it too, so a user is not left without one if that step fails.
void AccountService::createUser(const QString& userId, const PasswordHash& password) {
    m_db.transaction([&] {
        if (userExists(userId))
            throw ApiError::withCode(409, QStringLiteral("user_already_exists"));
        m_db.exec(QStringLiteral("INSERT INTO users (user_id, created_at, password_hash, "
                                 "password_salt, password_iterations) VALUES (?, ?, ?, ?, ?)"),
                  {userId, nowIso(), password.hash, password.salt, password.iterations});
        m_rooms.ensureWall(userId);
    });
}

// Joins both steps so that a failed session leaves no account behind. Each opens a transaction of
// its own inside this one, so Database::transaction has to allow nesting.
DeviceSession AccountService::signUp(const QString& userId, const PasswordHash& password,
                                     const QString& deviceName, const QString& platform) {
    return m_db.transaction([&] {
        createUser(userId, password);
        return openSession(userId, deviceName, platform);
    });
}

// Empty for an unknown user. The column numbers below follow the order of the SELECT list and must
// change with it.
std::optional<PasswordHash> AccountService::passwordOf(const QString& userId) const {
    SqlRows query = m_db.exec(QStringLiteral("SELECT password_hash, password_salt, "
                                             "password_iterations FROM users WHERE user_id = ?"),
                              {userId});
    if (!query.next())
        return std::nullopt;
    return PasswordHash{query.value(0).toByteArray(), query.value(1).toByteArray(),
                        query.value(2).toInt()};
}

// Hash, salt and iteration count are replaced together, because a hash can be checked only with
// the salt and count it was made with. An unknown user ID matches no row and changes nothing.
void AccountService::setPassword(const QString& userId, const PasswordHash& password) {
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("UPDATE users SET password_hash = ?, password_salt = ?, "
                                 "password_iterations = ? WHERE user_id = ?"),
                  {password.hash, password.salt, password.iterations, userId});
    });
}

DeviceSession AccountService::openSession(const QString& userId, const QString& deviceName,
                                          const QString& platform) {
    // A fresh device ID is drawn on each call, so signing in twice from one machine gives two
    // devices, each with its own token.
    DeviceSession session{randomHex(kTokenBytes), userId,
                          QStringLiteral("dev_") + randomHex(kDeviceIdBytes), deviceName};
    // Device and token are written together, so a token never refers to a device that failed to be
    // stored. Both rows get the same timestamp.
    m_db.transaction([&] {
        const QString now = nowIso();
        m_db.exec(QStringLiteral("INSERT INTO devices (device_id, user_id, device_name, platform, "
                                 "created_at) VALUES (?, ?, ?, ?, ?)"),
                  {session.deviceId, userId, deviceName, platform, now});
        m_db.exec(QStringLiteral("INSERT INTO tokens (token_hash, user_id, device_id, created_at) "
                                 "VALUES (?, ?, ?, ?)"),
                  {tokenDigest(session.authToken), userId, session.deviceId, now});
    });
    return session;
}

// Needs no password work: the digest of the given token is the lookup key. An unknown or empty
// result means the caller is not signed in, reported as nullopt and not as an exception.
std::optional<AuthUser> AccountService::authenticate(const QString& token) const {
    SqlRows query =
        m_db.exec(QStringLiteral("SELECT user_id, device_id FROM tokens WHERE token_hash = ?"),
                  {tokenDigest(token)});
    if (!query.next())
        return std::nullopt;
    return AuthUser{query.value(0).toString(), query.value(1).toString()};
}

} // namespace zelk::server
