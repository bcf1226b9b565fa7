#pragma once

#include "platform/SecureStore.h"

#include <chrono>

namespace zelk {

// SecureStore over QtKeychain (Secret Service on Linux, Keychain on macOS), never with
// QtKeychain's plaintext fallback. Every call has a time limit because the store can hang
// when no session bus answers; a call past the limit fails with SecureStoreFailure.
class ZELKCORE_EXPORT KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString serviceName,
                                 std::chrono::milliseconds timeLimit = defaultTimeLimit);

    std::chrono::milliseconds timeLimit() const override { return m_timeLimit; }
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_serviceName;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace zelk
