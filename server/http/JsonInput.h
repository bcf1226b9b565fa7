#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelk::server::json {

// Readers for request members. A member of the wrong JSON type is bad_request;
// absent or null members give std::nullopt (or the fallback).
std::optional<QString> optionalString(const QJsonObject& object, const QString& key);
QString stringOr(const QJsonObject& object, const QString& key, const QString& fallback);
// A present, non-empty string; bad_request otherwise.
QString requiredString(const QJsonObject& object, const QString& key);
// An array of strings; bad_request for any other type or element.
QStringList stringList(const QJsonObject& object, const QString& key);

} // namespace zelk::server::json
