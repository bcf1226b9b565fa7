#include "TestServer.h"

#include "TestHttpClient.h"

#include <QJsonObject>
#include <QTest>

namespace zelk::test {

TestServer::TestServer(server::DevServerOptions options)
    : m_options(std::move(options)) {
    m_options.host = QStringLiteral("127.0.0.1");
    m_options.port = 0;
    m_options.dataDir = m_dir.path();
    restart();
}

TestServer::~TestServer() = default;

QUrl TestServer::baseUrl() const {
    return m_server->baseUrl();
}

quint16 TestServer::port() const {
    return m_server->port();
}

QString TestServer::dataDir() const {
    return m_dir.path();
}

void TestServer::restart() {
    m_server.reset();
    m_server = std::make_unique<server::DevServer>(m_options);
    if (!m_server->listen())
        qFatal("TestServer: cannot listen on 127.0.0.1");
}

TestUser TestServer::signUp(const QString& userId, const QString& password) {
    return authenticate(QStringLiteral("/v1/auth/sign-up"), userId, password);
}

TestUser TestServer::signIn(const QString& userId, const QString& password) {
    return authenticate(QStringLiteral("/v1/auth/sign-in"), userId, password);
}

TestUser TestServer::authenticate(const QString& path, const QString& userId,
                                  const QString& password) {
    TestHttpClient http(baseUrl());
    const HttpResult result =
        http.postJson(path, {{QStringLiteral("userId"), userId},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("platform"), QStringLiteral("web")},
                             {QStringLiteral("deviceName"), QStringLiteral("ZELK test")}});
    const QJsonObject session = result.json();
    const TestUser user{session.value(QStringLiteral("userId")).toString(),
                        session.value(QStringLiteral("authToken")).toString(),
                        session.value(QStringLiteral("deviceId")).toString()};
    if (result.status / 100 != 2 || user.token.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 of %2 failed with HTTP %3")
                                    .arg(path, userId)
                                    .arg(result.status)),
                     __FILE__, __LINE__);
    }
    return user;
}

} // namespace zelk::test
