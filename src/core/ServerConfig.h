#pragma once

#include "zelkcore.h"

#include <QStringList>
#include <QUrl>

namespace zelk {

class Preferences;

// Where the ZELK service is: `--server URL` on the command line, else ZELK_SERVER_URL in the
// environment, else "server_url" in the settings file, else the local service.
class ZELKCORE_EXPORT ServerConfig {
public:
    static inline const QString settingsKey = QStringLiteral("server_url");
    static inline const QString environmentVariable = QStringLiteral("ZELK_SERVER_URL");
    static inline const QUrl localService = QUrl(QStringLiteral("http://127.0.0.1:8787"));

    // The first non-empty of the three sources, without a trailing slash.
    static QUrl resolve(const QStringList& arguments, const QString& environmentValue,
                        const QString& settingsValue);
    // The same from this process's arguments, environment and the given settings.
    static QUrl resolveForProcess(const Preferences& settings);
};

} // namespace zelk
