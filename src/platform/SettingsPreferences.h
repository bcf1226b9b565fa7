#pragma once

#include "platform/Preferences.h"

#include <QSettings>

namespace zelk {

// Preferences in an INI file, by default the user's zelk/zelk.ini configuration file.
class ZELKCORE_EXPORT SettingsPreferences : public Preferences {
public:
    static QString defaultFilePath();

    explicit SettingsPreferences(const QString& filePath = defaultFilePath());

    std::optional<QString> string(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    mutable QSettings m_settings;
};

} // namespace zelk
