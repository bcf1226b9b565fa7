/*
 * Keeps later starts of the app in touch with the first one over a local socket. claim first tries
 * handOver as a client; if nobody answers, it builds a service that listens on the same path. On
 * the listening side each connection goes through accept, which checks the peer's user, and then
 * receive, which decodes one line, acknowledges it and emits the signals. Bad, oversized or slow
 * connections end in refuse.
 */
#include "platform/LocalShareService.h"

#include "share/SharedItemsMessage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcShare, "zelk.share")

constexpr qint64 maxMessageBytes = 1 << 20;
constexpr int messageTimeoutMs = 5000;
// A start holding the lock may wait 3 s each to connect, to write and to get an answer; 10 s
// outlasts those 9 s.
constexpr int claimLockTimeoutMs = 10000;
const QByteArray acknowledgement = "ok\n"_ba;

// Whether the process at the other end runs as this user.
bool isSameUser(const QLocalSocket& socket) {
    // The kernel supplies the peer's user id, so the peer cannot simply state one in its message.
    // A failed query counts as a different user.
    const int descriptor = int(socket.socketDescriptor());
#if defined(SO_PEERCRED)
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    return getpeereid(descriptor, &user, &group) == 0 && user == getuid();
#endif
}

// Drops the connection without an acknowledgement, so handOver at the other end returns false.
void refuse(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

} // namespace

QString LocalShareService::socketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Another home folder is another app (`./run.sh --as NAME`).
    const QByteArray home =
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    // Sixteen hex digits of the hash make a file name of 5 + 16 + 5 = 26 characters, which helps
    // the path fit the roughly hundred bytes a Unix socket address allows.
    return QDir(folder).filePath(u"zelk-"_s + QString::fromLatin1(home.left(16)) + u".sock"_s);
}

std::unique_ptr<LocalShareService> LocalShareService::claim(const QString& path,
                                                            QList<SharedItem> items) {
    // Two starts at once would each find nobody listening and each open a window.
    QLockFile startLock(path + u".lock"_s);
    // The lock is held until claim returns, so it covers both the search for a running instance
    // and the start of listening.
    if (!startLock.tryLock(claimLockTimeoutMs))
        qCWarning(lcShare) << "another start of the app holds the start lock; going on";
    if (handOver(path, items))
        return nullptr;
    auto service = std::make_unique<LocalShareService>(path, std::move(items));
    // The service is returned even if listening fails: this start keeps its items, but later
    // starts cannot reach it.
    service->listen();
    return service;
}

// Uses blocking waits, so it needs no event loop. The limit applies to each wait, not to the call:
// a peer that connects after 2 s, takes the message at once and then stays silent is given up
// after about 5 s.
bool LocalShareService::handOver(const QString& path, const QList<SharedItem>& items,
                                 std::chrono::milliseconds limit) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(limit.count())))
        return false;
    socket.write(SharedItemsMessage::encode(items));
    if (!socket.waitForBytesWritten(int(limit.count())))
        return false;
    // An instance that is shutting down takes the message but never answers.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(limit.count())))
            return false;
    }
    return socket.readLine() == acknowledgement;
}

LocalShareService::LocalShareService(QString path, QList<SharedItem> initialItems, QObject* parent)
    : ShareService(parent)
    , m_path(std::move(path))
    , m_initialItems(std::move(initialItems)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // A start while this instance shuts down finds no socket and becomes the app itself.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_server.close(); });
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // Several connections may be pending by the time the slot runs, so it takes them until
        // none is left.
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            accept(socket);
    });
}

bool LocalShareService::listen() {
    bool listening = m_server.listen(m_path);
    if (!listening && m_server.serverError() == QAbstractSocket::AddressInUseError) {
        // handOver found nobody there: the socket is a crashed instance's.
        QLocalServer::removeServer(m_path);
        // listen does not look for a live instance itself; removing the socket relies on the
        // caller having tried handOver first.
        listening = m_server.listen(m_path);
    }
    if (listening) {
        qCInfo(lcShare) << "listening for shared items";
        return true;
    }
    qCWarning(lcShare) << "cannot listen for shared items:" << m_server.errorString();
    return false;
}

void LocalShareService::accept(QLocalSocket* socket) {
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!isSameUser(*socket)) {
        qCWarning(lcShare) << "refused shared items from another user";
        refuse(socket);
        return;
    }
    // The time runs from the connection and is not extended by partial data. With the socket as
    // context, the timer does nothing once the socket is gone.
    QTimer::singleShot(messageTimeoutMs, socket, [socket] { refuse(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
}

void LocalShareService::receive(QLocalSocket* socket) {
    // A partial line stays in the socket's buffer until a later readyRead completes it; without a
    // line end, it may grow to 1048576 bytes.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxMessageBytes) {
            qCWarning(lcShare) << "refused an oversized shared items message";
            refuse(socket);
        }
        return;
    }
    const std::optional<QList<SharedItem>> items =
        SharedItemsMessage::decode(socket->readLine(maxMessageBytes));
    if (!items) {
        qCWarning(lcShare) << "refused a malformed shared items message";
        refuse(socket);
        return;
    }
    socket->write(acknowledgement);
    // Unlike abort, this lets the pending acknowledgement go out before the socket closes.
    socket->disconnectFromServer();
    qCInfo(lcShare) << "received" << items->size() << "shared items";
    if (!items->isEmpty())
        emit itemsShared(*items);
    emit windowRequested();
}

} // namespace zelk
