#pragma once

#include "http/ApiRequest.h"
#include "services/PasswordHasher.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zelk::server {

class Database;
class RoomService;

// What a sign-in hands to the client.
struct DeviceSession {
    QString authToken;
    QString userId;
    QString deviceId;
    QString deviceName;

    QJsonObject toJson() const;
};

// Users, their devices and bearer tokens. Tokens are stored only as SHA-256 digests.
class AccountService {
public:
    AccountService(Database& db, RoomService& rooms);

    // Throws the 400 fieldErrors answer when the user id or the password breaks the rules.
    static void validateCredentials(const QString& userId, const QString& password);

    bool userExists(const QString& userId) const;
    // The user and their wall; throws 409 user_already_exists when taken.
    void createUser(const QString& userId, const PasswordHash& password);
    // A new user signed in on a first device, all in one transaction.
    DeviceSession signUp(const QString& userId, const PasswordHash& password,
                         const QString& deviceName, const QString& platform);
    std::optional<PasswordHash> passwordOf(const QString& userId) const;
    void setPassword(const QString& userId, const PasswordHash& password);

    // A new device with a new token for the user.
    DeviceSession openSession(const QString& userId, const QString& deviceName,
                              const QString& platform);
    std::optional<AuthUser> authenticate(const QString& token) const;

private:
    Database& m_db;
    RoomService& m_rooms;
};

} // namespace zelk::server
