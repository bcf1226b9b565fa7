/*
 * Takes parsed requests from QAbstractHttpServer, finds their route and sends back what the
 * handler returns or throws. serve() puts a guard in front that asks the same router for body
 * limits, so a body is measured against the route that would handle it. handleRequest() then
 * either leaves a WebSocket upgrade alone or wraps the responder in a PendingReply, through which
 * success, failure and late answers all pass.
 */
#include "http/HttpFrontEnd.h"

#include "ServerLog.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "http/ConnectionGuard.h"
#include "http/PendingReply.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QTcpSocket>

namespace zelk::server {

namespace {

// Gives the upper-case name that the router and the log use: the enum key "Post" becomes "POST".
QByteArray methodName(QHttpServerRequest::Method method) {
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                          static_cast<int>(method)))
        .toUpper();
}

// The scheme is matched in any letter case but the token keeps its own: "BEARER aBc" gives "aBc".
// A missing header, another scheme or an empty token gives nothing.
std::optional<QString> bearerToken(const ApiRequest& request) {
    const QByteArray value = request.header("authorization").trimmed();
    static const QByteArray prefix = QByteArrayLiteral("bearer ");
    if (!value.toLower().startsWith(prefix))
        return std::nullopt;
    const QByteArray token = value.mid(prefix.size()).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(token);
}

bool isWebSocketUpgrade(const QHttpServerRequest& request) {
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("upgrade", Qt::CaseInsensitive) == 0)
            return value.trimmed().compare("websocket", Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace

HttpFrontEnd::HttpFrontEnd(const ApiRouter& router, Authenticator authenticator, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_router(router)
    , m_authenticator(std::move(authenticator)) {}

quint16 HttpFrontEnd::serve(const QHostAddress& address, quint16 port,
                            const ConnectionLimits& limits) {
    // Runs when a request's head is complete, before its body is read. It captures this, so the
    // front end must outlive the guard's connections.
    auto bodyLimit = [this](const QByteArray& method, const QByteArray& encodedPath) {
        const ApiRouter::Match match = m_router.match(method, ApiRouter::splitPath(encodedPath));
        // An unknown path or method still gets a limit, so a small request passes the guard and
        // receives its 404 or 405 from handleRequest().
        if (!match.route)
            return BodyLimit{ApiRouter::kJsonBodyLimit, QStringLiteral("payload_too_large")};
        return BodyLimit{match.route->maxBodyBytes, match.route->oversizeError};
    };
    auto* guard = new ConnectionGuard(limits, std::move(bodyLimit), this);
    if (!guard->listen(address, port)) {
        qCWarning(lcServer).noquote() << "cannot listen:" << guard->errorString();
        delete guard;
        return 0;
    }
    // bind() expects a server that is already listening, so listen() has to succeed first.
    bind(guard);
    return guard->serverPort();
}

bool HttpFrontEnd::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QByteArray method = methodName(request.method());
    const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
    if (path == "/ws" && isWebSocketUpgrade(request) && acceptsWebSockets()) {
        // Writing nothing lets QAbstractHttpServer hand the socket to newWebSocketConnection.
        // Live frames are small: without this, Nagle's algorithm holds each one back until the
        // previous is acknowledged, tens of milliseconds under load.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        qCInfo(lcServer).noquote() << method << "/ws" << 101;
        return true;
    }
    // Shared, because an asynchronous handler may keep the reply and answer after this function
    // has returned.
    auto reply = std::make_shared<PendingReply>(makeResponder(request, socket), method, path);
    if (request.body().size() >= kLargeBodyBytes)
        reply->closeConnectionAfterSending();

    // Capturing by reference is fine here: sendResultOf() runs the work before it returns and
    // doesn't store it.
    reply->sendResultOf([&]() -> std::optional<HttpReply> {
        const ApiRouter::Match match = m_router.match(method, ApiRouter::splitPath(path));
        if (!match.route) {
            // A path known under another method gives 405, an unknown path 404.
            throw match.pathKnown ? ApiError::withCode(405, QStringLiteral("method_not_allowed"))
                                  : ApiError::notFound(QStringLiteral("not_found"));
        }
        // The caller stays empty on routes that need no sign-in; only the SignedIn branch below
        // fills it.
        ApiRequest apiRequest{method,         match.args,        request.query(),
                              request.body(), request.headers(), {}};
        if (match.route->access == ApiRouter::Access::SignedIn) {
            const std::optional<QString> token = bearerToken(apiRequest);
            // Without a token the authenticator isn't asked; a missing token and a rejected one
            // end in the same unauthorized error.
            const std::optional<AuthUser> caller = token ? m_authenticator(*token) : std::nullopt;
            if (!caller)
                throw ApiError::unauthorized();
            apiRequest.caller = *caller;
        }

        if (!match.route->asyncHandler)
            return match.route->handler(apiRequest);
        // The handler now owes the answer through its copy of reply. If it throws before
        // returning, sendResultOf() still turns that into an error answer.
        match.route->asyncHandler(apiRequest, reply);
        return std::nullopt;
    });
    // True even for an unknown route, since its error has already gone out through reply.
    return true;
}

// While nothing is connected to the signal, an upgrade of "/ws" goes through routing like any
// other request and so still gets an answer.
bool HttpFrontEnd::acceptsWebSockets() const {
    static const QMetaMethod signal =
        QMetaMethod::fromSignal(&QAbstractHttpServer::newWebSocketConnection);
    return isSignalConnected(signal);
}

void HttpFrontEnd::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A temporary is enough here because the answer is sent at once.
    PendingReply(makeResponder(request, socket), methodName(request.method()),
                 request.url().path(QUrl::FullyEncoded).toUtf8())
        .send(HttpReply::fromError(ApiError::notFound(QStringLiteral("not_found"))));
}

} // namespace zelk::server
