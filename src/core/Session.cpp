/*
 * Converts a session to and from JSON. Reading tolerates missing fields but throws JsonError on a
 * wrong type, and both writers leave out hasRestored.
 */
#include "core/Session.h"

#include "models/JsonError.h"
#include "models/OrderedJsonObject.h"

namespace zelk {

namespace {

QString readText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    // A missing or null field reads as an empty text; a number, for example, throws instead of
    // being converted.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw JsonError(QStringLiteral("Session.%1 must be a string").arg(key));
    return value.toString();
}

bool readFlag(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    // Absent means true, so a session written by toJson, which has no such key, reads back as
    // restored.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        throw JsonError(QStringLiteral("Session.%1 must be a boolean").arg(key));
    return value.toBool();
}

} // namespace

Session Session::withRestored() const {
    Session copy = *this;
    copy.hasRestored = true;
    return copy;
}

Session Session::fromJson(const QJsonObject& json) {
    return Session{
        .authToken = readText(json, QStringLiteral("authToken")),
        .userId = readText(json, QStringLiteral("userId")),
        .deviceId = readText(json, QStringLiteral("deviceId")),
        .deviceName = readText(json, QStringLiteral("deviceName")),
        .hasRestored = readFlag(json, QStringLiteral("hasRestored")),
    };
}

QJsonObject Session::toJson() const {
    return QJsonObject{
        {QStringLiteral("authToken"), authToken},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("deviceName"), deviceName},
    };
}

QByteArray Session::toJsonText() const {
    // The fields are added with userId ahead of deviceId, whereas QJsonObject would sort its keys
    // and put deviceId first.
    return OrderedJsonObject()
        .add(QStringLiteral("authToken"), authToken)
        .add(QStringLiteral("userId"), userId)
        .add(QStringLiteral("deviceId"), deviceId)
        .add(QStringLiteral("deviceName"), deviceName)
        .toCompactJson();
}

} // namespace zelk
