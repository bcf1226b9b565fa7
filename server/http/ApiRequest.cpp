/*
 * Reads headers, body and query of a request, turning malformed JSON or numbers into a bad_request
 * exception.
 */
#include "http/ApiRequest.h"

#include "http/ApiError.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zelk::server {

// The first match wins when a header is repeated.
QByteArray ApiRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject ApiRequest::jsonObject() const {
    if (body.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON such as [1] is refused too, because handlers expect an object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ApiError::badRequest();
    return document.object();
}

int ApiRequest::queryInt(const QString& name, int fallback, int minimum, int maximum) const {
    if (!query.hasQueryItem(name))
        return fallback;
    bool ok = false;
    const int value = query.queryItemValue(name, QUrl::FullyDecoded).toInt(&ok);
    if (!ok)
        throw ApiError::badRequest();
    // Out of range is corrected, not refused: with limits 1 and 100, 500 becomes 100. Only a
    // non-number, including an empty value, throws.
    return std::clamp(value, minimum, maximum);
}

QString ApiRequest::queryText(const QString& name) const {
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace zelk::server
