/*
 * Reads members of a request's JSON object and throws bad_request on a wrong type. The string
 * readers build on optionalString(), so they agree on what counts as absent.
 */
#include "http/JsonInput.h"

#include "http/ApiError.h"

#include <QJsonArray>

namespace zelk::server::json {

std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ApiError::badRequest();
    return value.toString();
}

QString stringOr(const QJsonObject& object, const QString& key, const QString& fallback) {
    return optionalString(object, key).value_or(fallback);
}

QString requiredString(const QJsonObject& object, const QString& key) {
    // A wrong type has already thrown inside; absent, null and "" all arrive here as an empty
    // string and are refused together.
    const QString value = stringOr(object, key, {});
    if (value.isEmpty())
        throw ApiError::badRequest();
    return value;
}

QStringList stringList(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ApiError::badRequest();
    QStringList result;
    for (const QJsonValue& element : value.toArray()) {
        // One element that isn't a string, null included, rejects the whole list rather than being
        // skipped.
        if (!element.isString())
            throw ApiError::badRequest();
        result.append(element.toString());
    }
    return result;
}

} // namespace zelk::server::json
