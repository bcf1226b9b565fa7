/*
 * Keeps secrets in a hash behind coroutines, each checking availability before it touches an
 * entry.
 */
#include "platform/InMemorySecureStore.h"

namespace zelk {

// The callers are coroutines, so the exception reaches whoever awaits their task.
void InMemorySecureStore::checkAvailable() const {
    if (m_unavailable)
        throw SecureStoreFailure(QStringLiteral("secure store unavailable"));
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
    checkAvailable();
    const auto found = m_entries.constFind(key);
    if (found == m_entries.cend())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value) {
    checkAvailable();
    m_entries.insert(key, value);
    // This statement makes the function a coroutine, which its return type needs.
    co_return;
}

QCoro::Task<> InMemorySecureStore::remove(QString key) {
    checkAvailable();
    m_entries.remove(key);
    co_return;
}

} // namespace zelk
