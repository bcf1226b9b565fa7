/*
 * Keeps string preferences in an INI file through QSettings, handing each change to the file at
 * once.
 */
#include "platform/SettingsPreferences.h"

#include <QStandardPaths>

namespace zelk {

QString SettingsPreferences::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelk/zelk.ini");
}

SettingsPreferences::SettingsPreferences(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat) {}

std::optional<QString> SettingsPreferences::string(const QString& key) const {
    const QVariant value = m_settings.value(key);
    // An invalid value means the key is absent; a stored empty string is valid and is returned as
    // text.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
    m_settings.setValue(key, value);
    // Without this the write would wait for QSettings' own later sync.
    m_settings.sync();
}

void SettingsPreferences::remove(const QString& key) {
    m_settings.remove(key);
    m_settings.sync();
}

} // namespace zelk
