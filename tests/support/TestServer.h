#pragma once

#include "DevServer.h"
#include "DevServerOptions.h"

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace zelk::test {

// A signed-in user made through the real sign-up endpoint.
struct TestUser {
    QString userId;
    QString token;
    QString deviceId;
};

// The real ZELK service, in-process on 127.0.0.1 with a free port and a temporary data
// folder that is removed with the fixture. It serves on the thread that created it, so
// clients awaiting replies in the same event loop work.
class TestServer {
public:
    // options.host, port and dataDir are replaced by the fixture's own.
    explicit TestServer(server::DevServerOptions options = {});
    ~TestServer();

    QUrl baseUrl() const; // e.g. http://127.0.0.1:40123
    quint16 port() const;
    QString dataDir() const;
    server::DevServer& server() { return *m_server; }

    // Stops the service and starts it again on the same data folder (and a new port).
    void restart();

    // Sign-up (fails the current test on any error) and a further sign-in as a new device.
    TestUser signUp(const QString& userId, const QString& password = QStringLiteral("secret-pw"));
    TestUser signIn(const QString& userId, const QString& password = QStringLiteral("secret-pw"));

private:
    TestUser authenticate(const QString& path, const QString& userId, const QString& password);

    QTemporaryDir m_dir;
    server::DevServerOptions m_options;
    std::unique_ptr<server::DevServer> m_server;
};

} // namespace zelk::test
