/*
 * Keeps routes in registration order and finds the one for a request. Patterns and request paths
 * both pass through splitPath(), so they are compared segment by segment in decoded form.
 */
#include "http/ApiRouter.h"

#include <QUrl>

namespace zelk::server {

namespace {

const QString kParameter = QStringLiteral("{}");

bool patternFits(const QStringList& pattern, const QStringList& segments, QStringList* args) {
    if (pattern.size() != segments.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == kParameter) {
            // An empty segment is no value, so "/rooms/" does not fit "/rooms/{}".
            if (segments[i].isEmpty())
                return false;
            found.append(segments[i]);
        } else if (pattern[i] != segments[i]) {
            return false;
        }
    }
    *args = found;
    return true;
}

} // namespace

// The returned reference lets the caller adjust limits, but use it at once: the next registration
// may move the list's elements.
ApiRouter::Route& ApiRouter::add(const QByteArray& method, const QString& pattern, Handler handler,
                                 Access access) {
    Route& route = addRoute(method, pattern, access);
    route.handler = std::move(handler);
    return route;
}

ApiRouter::Route& ApiRouter::addAsync(const QByteArray& method, const QString& pattern,
                                      AsyncHandler handler, Access access) {
    Route& route = addRoute(method, pattern, access);
    route.asyncHandler = std::move(handler);
    return route;
}

ApiRouter::Route& ApiRouter::addRoute(const QByteArray& method, const QString& pattern,
                                      Access access) {
    Route route;
    route.method = method;
    route.pattern = splitPath(pattern.toUtf8());
    route.access = access;
    m_routes.append(std::move(route));
    return m_routes.last();
}

ApiRouter::Match ApiRouter::match(const QByteArray& method,
                                  const QStringList& decodedSegments) const {
    Match result;
    for (const Route& route : m_routes) {
        QStringList args;
        if (!patternFits(route.pattern, decodedSegments, &args))
            continue;
        // Set before the method is compared, so a caller can tell an unknown path from a wrong
        // method. The search goes on, as a later route may have the same path.
        result.pathKnown = true;
        if (route.method == method) {
            result.route = &route;
            result.args = args;
            return result;
        }
    }
    return result;
}

QStringList ApiRouter::splitPath(const QByteArray& encodedPath) {
    QStringList segments;
    // Splitting before decoding turns "/files/a%2Fb" into "files" and "a/b", not three segments.
    const QList<QByteArray> parts = encodedPath.split('/');
    // The leading "/" gives an empty first part.
    for (qsizetype i = 1; i < parts.size(); ++i)
        segments.append(QUrl::fromPercentEncoding(parts[i]));
    return segments;
}

} // namespace zelk::server
