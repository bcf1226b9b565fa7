#pragma once

#include <QByteArray>
#include <QString>

namespace zelk::server {

// A stored password: PBKDF2-SHA256 of the password with a random salt.
struct PasswordHash {
    QByteArray hash;
    QByteArray salt;
    int iterations = 0;
};

// Salted PBKDF2-SHA256 hashing. Slow by design: callers run it off the event-loop thread.
class PasswordHasher {
public:
    static constexpr int kIterations = 100000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;

    static PasswordHash hash(const QString& password);
    // Recomputes with the stored salt and iterations; compares in constant time.
    static bool verify(const QString& password, const PasswordHash& stored);
};

} // namespace zelk::server
