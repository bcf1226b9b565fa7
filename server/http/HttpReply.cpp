/*
 * Builds replies with compact JSON bodies; error and plain ok answers both go through json(), so
 * they share its content type and start without extra headers.
 */
#include "http/HttpReply.h"

#include "http/ApiError.h"

#include <QJsonDocument>

namespace zelk::server {

HttpReply HttpReply::json(const QJsonObject& object, int status) {
    return HttpReply{status,
                     QByteArrayLiteral("application/json"),
                     QJsonDocument(object).toJson(QJsonDocument::Compact),
                     {}};
}

HttpReply HttpReply::fromError(const ApiError& error) {
    return json(error.body(), error.status());
}

HttpReply HttpReply::ok() {
    return json(QJsonObject{{QStringLiteral("ok"), true}});
}

} // namespace zelk::server
