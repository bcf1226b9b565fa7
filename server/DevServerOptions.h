#pragma once

#include "http/ConnectionLimits.h"

#include <QString>
#include <QtGlobal>

namespace zelk::server {

struct DevServerOptions {
    QString host = QStringLiteral("127.0.0.1");
    // 0 picks a free port.
    quint16 port = 8787;
    // Holds the database and the uploaded files; created when missing.
    QString dataDir;
    // Seed the demo users, chats and walls (once).
    bool demo = false;
    QString demoPassword = QStringLiteral("zelk-demo");
    qint64 maxUploadBytes = 50LL * 1024 * 1024;
    // The converter for compatible audio; empty means "ffmpeg" found on PATH.
    QString ffmpegPath;
    // Request heads, bodies' pauses, idle time and connections per address.
    ConnectionLimits connectionLimits;
};

} // namespace zelk::server
