#pragma once

#include "http/ApiRequest.h"
#include "http/HttpReply.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace zelk::server {

class PendingReply;

// The table of routes. Patterns are paths whose "{}" segments match any one non-empty
// segment; matching works on encoded segments, so an id holding "%2F" stays one segment.
class ApiRouter {
public:
    enum class Access { Public, SignedIn };
    using Handler = std::function<HttpReply(const ApiRequest&)>;
    // For answers that finish later (slow hashing, media conversion).
    using AsyncHandler = std::function<void(const ApiRequest&, std::shared_ptr<PendingReply>)>;

    static constexpr qint64 kJsonBodyLimit = 1024 * 1024;

    struct Route {
        QByteArray method;
        QStringList pattern;
        Access access = Access::SignedIn;
        qint64 maxBodyBytes = kJsonBodyLimit;
        // The error code of the 413 answer to a larger body.
        QString oversizeError = QStringLiteral("payload_too_large");
        Handler handler;
        AsyncHandler asyncHandler;
    };

    struct Match {
        const Route* route = nullptr;
        QStringList args;
        // The path exists for some other method.
        bool pathKnown = false;
    };

    Route& add(const QByteArray& method, const QString& pattern, Handler handler,
               Access access = Access::SignedIn);
    Route& addAsync(const QByteArray& method, const QString& pattern, AsyncHandler handler,
                    Access access = Access::SignedIn);

    // First route in registration order whose pattern and method fit.
    Match match(const QByteArray& method, const QStringList& decodedSegments) const;

    // The path's segments, split on the encoded form and then percent-decoded.
    static QStringList splitPath(const QByteArray& encodedPath);

private:
    Route& addRoute(const QByteArray& method, const QString& pattern, Access access);

    QList<Route> m_routes;
};

} // namespace zelk::server
