#pragma once

#include "models/JsonError.h"
#include "zelkcore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The lenient readers shared by every record: absent and null members take defaults, and
// each record decides per member whether a wrong JSON type is tolerated or fails the read.
namespace zelk::json {

// A member that must be a JSON string; absent or null gives nothing, another type throws.
ZELKCORE_EXPORT std::optional<QString> optionalString(const QJsonObject& object,
                                                      const QString& key);
ZELKCORE_EXPORT QString string(const QJsonObject& object, const QString& key,
                               const QString& fallback = {});

// Any JSON value in its text form: numbers in decimal, booleans as "true"/"false",
// arrays and objects as compact JSON. Null and undefined give the empty text.
ZELKCORE_EXPORT QString textForm(const QJsonValue& value);
// A member taken in its text form whatever its type; absent or null gives the fallback.
ZELKCORE_EXPORT QString text(const QJsonObject& object, const QString& key,
                             const QString& fallback = {});

// A member that must be a JSON number, truncated towards zero and clamped to the integer's
// range; absent or null gives the fallback, another type throws.
ZELKCORE_EXPORT qint64 integer64(const QJsonObject& object, const QString& key,
                                 qint64 fallback = 0);
ZELKCORE_EXPORT int integer(const QJsonObject& object, const QString& key, int fallback = 0);
// A number truncated and clamped as above; any other value gives the fallback.
ZELKCORE_EXPORT int lenientInteger(const QJsonObject& object, const QString& key, int fallback = 0);

// True only for the JSON value true.
inline bool isTrue(const QJsonObject& object, const QString& key) {
    return object.value(key).toBool(false);
}

// A list member: absent or null is empty, any other non-array throws.
ZELKCORE_EXPORT QJsonArray array(const QJsonObject& object, const QString& key);

// The object elements of a list read with `read`, in order; other elements are skipped.
template <typename Read> auto objects(const QJsonArray& list, Read read) {
    QList<decltype(read(QJsonObject{}))> result;
    result.reserve(list.size());
    for (const QJsonValue& element : list) {
        if (element.isObject())
            result.append(read(element.toObject()));
    }
    return result;
}

} // namespace zelk::json
