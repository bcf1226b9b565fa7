#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace zelk {

// The operating system's credential store could not be reached or refused the call.
class ZELKCORE_EXPORT SecureStoreFailure : public std::runtime_error {
public:
    explicit SecureStoreFailure(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Secrets by key in the operating system's credential store. Every operation either completes
// or throws SecureStoreFailure; nothing is ever kept in the clear as a fallback.
class ZELKCORE_EXPORT SecureStore {
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{10000};

    virtual ~SecureStore() = default;

    // How long a call may go unanswered before it counts as failed. Whoever cannot wait longer
    // (the start-up's session restore) waits no longer than this, whatever the store does.
    virtual std::chrono::milliseconds timeLimit() const { return defaultTimeLimit; }

    // The stored text, or nothing when the key has no entry.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that has no entry succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace zelk
