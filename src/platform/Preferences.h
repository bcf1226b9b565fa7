#pragma once

#include "zelkcore.h"

#include <QString>

#include <optional>

namespace zelk {

// The app's small key-value preference store (plain, not for secrets).
class ZELKCORE_EXPORT Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<QString> string(const QString& key) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace zelk
