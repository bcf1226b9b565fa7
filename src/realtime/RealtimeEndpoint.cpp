/*
 * Builds the address from an empty URL, so that user info, query and fragment of the base URL
 * cannot slip in.
 */
#include "realtime/RealtimeEndpoint.h"

namespace zelk {

QUrl realtimeEndpoint(const QUrl& baseUrl) {
    QUrl endpoint;
    endpoint.setScheme(baseUrl.scheme().compare(u"https", Qt::CaseInsensitive) == 0
                           ? QStringLiteral("wss")
                           : QStringLiteral("ws"));
    endpoint.setHost(baseUrl.host());
    // A base URL without a port gives -1, which leaves this one unset too.
    endpoint.setPort(baseUrl.port());
    endpoint.setPath(QStringLiteral("/ws"));
    return endpoint;
}

} // namespace zelk
