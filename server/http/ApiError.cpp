/*
 * Builds refusals that handlers throw. The factories for plain codes go through withCode(), while
 * fieldErrors() puts an object under "error" instead of a string.
 */
#include "http/ApiError.h"

#include <QJsonDocument>

namespace zelk::server {

// The text reads from m_body, not from the moved-out parameter, which relies on m_body being
// declared before m_text. It is stored because what() returns a pointer into it.
ApiError::ApiError(int status, QJsonObject body)
    : m_status(status)
    , m_body(std::move(body))
    , m_text(QByteArray::number(status) + ' ' +
             QJsonDocument(m_body).toJson(QJsonDocument::Compact)) {}

ApiError ApiError::withCode(int status, const QString& code) {
    return ApiError(status, QJsonObject{{QStringLiteral("error"), code}});
}

ApiError ApiError::badRequest() {
    return withCode(400, QStringLiteral("bad_request"));
}

ApiError ApiError::unauthorized() {
    return withCode(401, QStringLiteral("unauthorized"));
}

ApiError ApiError::forbidden() {
    return withCode(403, QStringLiteral("forbidden"));
}

ApiError ApiError::notFound(const QString& code) {
    return withCode(404, code);
}

ApiError ApiError::fieldErrors(const QJsonObject& fields) {
    return ApiError(400, QJsonObject{{QStringLiteral("error"),
                                      QJsonObject{{QStringLiteral("fieldErrors"), fields}}}});
}

} // namespace zelk::server
