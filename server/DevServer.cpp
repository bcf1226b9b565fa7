#include "DevServer.h"

#include "AccountService.h"
#include "ApiRouter.h"
#include "AuthRoutes.h"
#include "Database.h"
#include "HttpFrontEnd.h"
#include "RoomService.h"
#include "ServerLog.h"

#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>

#include <stdexcept>

namespace zelk::server {

namespace {

QString prepareDataDir(const QString& requested) {
    const QString dir = requested.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                  QStringLiteral("/zelk-devserver")
                            : requested;
    if (!QDir().mkpath(dir))
        throw std::runtime_error(("cannot create the data folder " + dir).toStdString());
    return QDir(dir).absolutePath();
}

} // namespace

struct DevServer::Parts {
    explicit Parts(const QString& dataDir, QObject* owner)
        : db(dataDir + QStringLiteral("/zelk.sqlite"))
        , accounts(db)
        , rooms(db)
        , authRoutes(db, accounts, rooms, owner)
        , frontEnd(
              router, [this](const QString& token) { return accounts.authenticate(token); },
              owner) {
        authRoutes.registerOn(router);
    }

    Database db;
    AccountService accounts;
    RoomService rooms;
    ApiRouter router;
    AuthRoutes authRoutes;
    HttpFrontEnd frontEnd;
};

DevServer::DevServer(DevServerOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options)) {
    m_options.dataDir = prepareDataDir(m_options.dataDir);
    m_parts = std::make_unique<Parts>(m_options.dataDir, this);
}

DevServer::~DevServer() = default;

bool DevServer::listen() {
    const QHostAddress address(m_options.host);
    if (address.isNull()) {
        qCWarning(lcServer).noquote() << "not an IP address:" << m_options.host;
        return false;
    }
    m_port = m_parts->frontEnd.listen(address, m_options.port);
    return m_port != 0;
}

QUrl DevServer::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_options.host);
    url.setPort(m_port);
    return url;
}

Database& DevServer::database() {
    return m_parts->db;
}

AccountService& DevServer::accounts() {
    return m_parts->accounts;
}

RoomService& DevServer::rooms() {
    return m_parts->rooms;
}

HttpFrontEnd& DevServer::httpFrontEnd() {
    return m_parts->frontEnd;
}

} // namespace zelk::server
