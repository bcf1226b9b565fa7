/*
 * Assembles a complete messenger server in one process, from the SQLite file up to the HTTP
 * routes, the realtime hub and the demo bot. The constructor settles the data folder, builds all
 * the parts and, in demo mode, fills in the demo data; listen then opens the port. Requests come
 * in through the front end and its router to the routes, which work through the services on the
 * shared database.
 */
#include "DevServer.h"

#include "ServerLog.h"
#include "demo/DemoBot.h"
#include "demo/DemoSeeder.h"
#include "http/ApiRouter.h"
#include "http/HttpFrontEnd.h"
#include "realtime/RealtimeHub.h"
#include "routes/AuthRoutes.h"
#include "routes/MediaRoutes.h"
#include "routes/MessageRoutes.h"
#include "routes/NotificationRoutes.h"
#include "routes/ProfileRoutes.h"
#include "routes/RoomRoutes.h"
#include "services/AccountService.h"
#include "services/AudioConverter.h"
#include "services/ContactListQuery.h"
#include "services/DeliveryService.h"
#include "services/FileStore.h"
#include "services/MessageEvents.h"
#include "services/MessageService.h"
#include "services/NotificationService.h"
#include "services/ProfileService.h"
#include "services/ReactionService.h"
#include "services/RoomEvents.h"
#include "services/RoomService.h"
#include "storage/Database.h"

#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>

#include <stdexcept>

namespace zelk::server {

namespace {

// An empty request means the zelk-devserver folder in the user's data location. A folder that
// already exists is accepted, and the absolute result does not depend on later changes of the
// working directory.
QString prepareDataDir(const QString& requested) {
    const QString dir =
        requested.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/zelk-devserver")
            : requested;
    if (!QDir().mkpath(dir))
        throw std::runtime_error(("cannot create the data folder " + dir).toStdString());
    return QDir(dir).absolutePath();
}

} // namespace

// Owns the pieces as plain members that are wired together by reference. C++ builds them in the
// order of their declaration below, whatever the initialiser list says, and destroys them in
// reverse. A new member must therefore stand below everything its constructor is given.
struct DevServer::Parts {
    Parts(const DevServerOptions& options, QObject* owner)
        : db(options.dataDir + QStringLiteral("/zelk.sqlite"))
        , rooms(db, roomEvents)
        , accounts(db, rooms)
        , profiles(db, rooms)
        , reactions(db)
        , notifications(db)
        , messages(db, rooms, reactions, notifications, events)
        , delivery(db, rooms, messages, events)
        , contacts(db)
        , files(db, options.dataDir + QStringLiteral("/files"))
        , converter(options.ffmpegPath, options.dataDir + QStringLiteral("/compatible-audio"),
                    AudioConverter::kDefaultMaxRunning, owner)
        , authRoutes(accounts, owner)
        , profileRoutes(profiles, rooms)
        , roomRoutes(rooms, accounts, contacts)
        , messageRoutes(messages, delivery)
        , notificationRoutes(notifications)
        , mediaRoutes(files, converter, options.maxUploadBytes)
        , frontEnd(
              router, [this](const QString& token) { return accounts.authenticate(token); }, owner)
        , realtime(frontEnd,
                   {db, accounts, rooms, messages, delivery, reactions, events, roomEvents}, owner)
        , demoBot({db, rooms, messages, delivery, events}, owner) {
        // The routes are registered during construction, so the router is filled before listen can
        // let a request in.
        authRoutes.registerOn(router);
        // Before the room routes: "/v1/rooms/wall/{}" must win over "/v1/rooms/{}/…".
        profileRoutes.registerOn(router);
        roomRoutes.registerOn(router);
        messageRoutes.registerOn(router);
        notificationRoutes.registerOn(router);
        mediaRoutes.registerOn(router);
    }

    // Declared first so that it is destroyed last, after the services that hold a reference to it.
    Database db;
    RoomEvents roomEvents;
    RoomService rooms;
    AccountService accounts;
    ProfileService profiles;
    ReactionService reactions;
    NotificationService notifications;
    // The initialiser list does not name it, yet it must stay above messages, delivery, realtime
    // and demoBot, which are handed it.
    MessageEvents events;
    MessageService messages;
    DeliveryService delivery;
    ContactListQuery contacts;
    FileStore files;
    AudioConverter converter;
    ApiRouter router;
    AuthRoutes authRoutes;
    ProfileRoutes profileRoutes;
    RoomRoutes roomRoutes;
    MessageRoutes messageRoutes;
    NotificationRoutes notificationRoutes;
    MediaRoutes mediaRoutes;
    // Keeps a callback that captures this Parts to look up tokens in accounts, so Parts must stay
    // at one address; DevServer holds it through a unique_ptr.
    HttpFrontEnd frontEnd;
    RealtimeHub realtime;
    DemoBot demoBot;
};

DevServer::DevServer(DevServerOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options)) {
    // Must come before Parts is built, since Parts appends file names to this path: an empty
    // dataDir would give "/zelk.sqlite", in the root folder.
    m_options.dataDir = prepareDataDir(m_options.dataDir);
    m_parts = std::make_unique<Parts>(m_options, this);
    if (m_options.demo) {
        Parts& parts = *m_parts;
        // The seeder is a temporary that is gone after this statement; its data is in place before
        // the constructor returns.
        DemoSeeder({parts.db, parts.accounts, parts.rooms, parts.profiles, parts.messages,
                    parts.delivery, parts.files},
                   m_options.demoPassword)
            .seed();
    }
}

// Defined here because deleting Parts through the unique_ptr needs the complete type.
DevServer::~DevServer() = default;

bool DevServer::listen() {
    // QHostAddress parses addresses and does not look names up, so "localhost" is mapped by hand;
    // another host name gives a null address and is refused below.
    const QHostAddress address = m_options.host == QLatin1String("localhost")
                                     ? QHostAddress(QHostAddress::LocalHost)
                                     : QHostAddress(m_options.host);
    if (address.isNull()) {
        qCWarning(lcServer).noquote() << "not an IP address:" << m_options.host;
        return false;
    }
    // Keeps the port that serve reports rather than the requested one; 0 counts as failure.
    m_port = m_parts->frontEnd.serve(address, m_options.port, m_options.connectionLimits);
    return m_port != 0;
}

// Call it after listen has succeeded, because the port is set there. The host appears as it was
// configured, so "localhost" stays a name.
QUrl DevServer::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_options.host);
    url.setPort(m_port);
    return url;
}

// The reference points into Parts and is valid only while this server lives; the same holds for
// the accessors below.
Database& DevServer::database() {
    return m_parts->db;
}

AccountService& DevServer::accounts() {
    return m_parts->accounts;
}

RoomService& DevServer::rooms() {
    return m_parts->rooms;
}

MessageService& DevServer::messages() {
    return m_parts->messages;
}

DeliveryService& DevServer::delivery() {
    return m_parts->delivery;
}

MessageEvents& DevServer::events() {
    return m_parts->events;
}

HttpFrontEnd& DevServer::httpFrontEnd() {
    return m_parts->frontEnd;
}

RealtimeHub& DevServer::realtime() {
    return m_parts->realtime;
}

DemoBot& DevServer::demoBot() {
    return m_parts->demoBot;
}

} // namespace zelk::server
