/*
 * Serves string preferences from a hash that lives as long as its object.
 */
#include "platform/InMemoryPreferences.h"

namespace zelk {

std::optional<QString> InMemoryPreferences::string(const QString& key) const {
    const auto found = m_entries.constFind(key);
    // A stored empty string is returned as a value, unlike a missing key.
    if (found == m_entries.cend())
        return std::nullopt;
    return *found;
}

void InMemoryPreferences::setString(const QString& key, const QString& value) {
    m_entries.insert(key, value);
}

void InMemoryPreferences::remove(const QString& key) {
    m_entries.remove(key);
}

} // namespace zelk
