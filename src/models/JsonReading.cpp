/*
 * Pulls typed values out of parsed JSON objects. Each reader looks up its key and chooses by the
 * value's JSON type, with isAbsent treating a missing key and an explicit null alike. Strict
 * readers throw a JsonError naming the key, while text converts a wrong type and lenientInteger
 * falls back. The integer readers share truncated, so rounding and range limits are decided in one
 * place.
 */
#include "models/JsonReading.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace zelk::json {

namespace {

bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// Drops the fraction towards zero and clamps to the range of Int: -2.7 gives -2, and 3e9 read as
// int gives 2147483647.
template <typename Int> Int truncated(double number) {
    if (std::isnan(number))
        return 0;
    const double whole = std::trunc(number);
    // Casting a double outside the target's range is undefined, so clamp first.
    if (whole <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    // The largest qint64 has no exact double and rounds up to 2^63, which is already out of range.
    // Comparing with >= catches that value before the cast.
    if (whole >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(whole);
}

} // namespace

std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (isAbsent(value))
        return std::nullopt;
    throw JsonError::wrongMember(key, QStringLiteral("строкой"));
}

QString string(const QJsonObject& object, const QString& key, const QString& fallback) {
    return optionalString(object, key).value_or(fallback);
}

QString textForm(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers below 1e15 fit a qint64 and are exact in a double, so an id sent as 42 or
        // 42.0 becomes "42" with no exponent. Others, such as 2.5, take the shortest form that
        // reads back to the same double.
        if (number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString text(const QJsonObject& object, const QString& key, const QString& fallback) {
    const QJsonValue value = object.value(key);
    return isAbsent(value) ? fallback : textForm(value);
}

qint64 integer64(const QJsonObject& object, const QString& key, qint64 fallback) {
    const QJsonValue value = object.value(key);
    if (value.isDouble())
        return truncated<qint64>(value.toDouble());
    if (isAbsent(value))
        return fallback;
    throw JsonError::wrongMember(key, QStringLiteral("числом"));
}

int integer(const QJsonObject& object, const QString& key, int fallback) {
    const QJsonValue value = object.value(key);
    if (value.isDouble())
        return truncated<int>(value.toDouble());
    if (isAbsent(value))
        return fallback;
    throw JsonError::wrongMember(key, QStringLiteral("числом"));
}

int lenientInteger(const QJsonObject& object, const QString& key, int fallback) {
    const QJsonValue value = object.value(key);
    // Null, absent and mistyped values all end in the fallback, so a count sent as the string "3"
    // is not parsed.
    return value.isDouble() ? truncated<int>(value.toDouble()) : fallback;
}

QJsonArray array(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isArray())
        return value.toArray();
    if (isAbsent(value))
        return {};
    throw JsonError::wrongMember(key, QStringLiteral("списком"));
}

} // namespace zelk::json
