/*
 * Derives password hashes with a fresh salt for each and checks a password by deriving again from
 * the stored parameters.
 */
#include "services/PasswordHasher.h"

#include "RandomBytes.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace zelk::server {

namespace {

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, PasswordHasher::kHashBytes);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // Differences are collected over all bytes without an early exit, so the time taken does not
    // show where the first mismatch lies.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

PasswordHash PasswordHasher::hash(const QString& password) {
    const QByteArray salt = randomBytes(kSaltBytes);
    return PasswordHash{derive(password, salt, kIterations), salt, kIterations};
}

bool PasswordHasher::verify(const QString& password, const PasswordHash& stored) {
    // A default-constructed PasswordHash has 0 iterations and matches no password.
    if (stored.iterations <= 0 || stored.salt.isEmpty())
        return false;
    // The stored iteration count is used, so raising kIterations leaves existing hashes
    // verifiable; changing kHashBytes would not.
    return equalInConstantTime(derive(password, stored.salt, stored.iterations), stored.hash);
}

} // namespace zelk::server
