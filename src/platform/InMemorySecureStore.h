#pragma once

#include "platform/SecureStore.h"

#include <QHash>

namespace zelk {

// SecureStore kept in memory, for tests. `setUnavailable(true)` makes every call fail the way
// an unreachable credential store does.
class ZELKCORE_EXPORT InMemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }
    QHash<QString, QString> entries() const { return m_entries; }
    void setEntry(const QString& key, const QString& value) { m_entries.insert(key, value); }

private:
    void checkAvailable() const;

    QHash<QString, QString> m_entries;
    bool m_unavailable = false;
};

} // namespace zelk
