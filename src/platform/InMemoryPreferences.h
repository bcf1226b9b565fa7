/*
 * Implements Preferences over a single hash, whose content a test can inspect.
 */
#pragma once

#include "platform/Preferences.h"

#include <QHash>

namespace zelk {

// Preferences kept in memory, for tests.
class ZELKCORE_EXPORT InMemoryPreferences : public Preferences {
public:
    std::optional<QString> string(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    // Returned by value, so later writes do not change what the caller holds.
    QHash<QString, QString> entries() const { return m_entries; }

private:
    QHash<QString, QString> m_entries;
};

} // namespace zelk
