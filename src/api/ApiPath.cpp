/*
 * Encodes an id for use in a request path.
 */
#include "api/ApiPath.h"

#include <QUrl>

namespace zelk {

QString ApiPath::segment(const QString& id) {
    // ".." becomes "%2E%2E", while "a.b" keeps its dot.
    const bool onlyDots = !id.isEmpty() && id.count(u'.') == id.size();
    return QString::fromLatin1(QUrl::toPercentEncoding(id, {}, onlyDots ? "." : ""));
}

} // namespace zelk
