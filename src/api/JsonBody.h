#pragma once

#include "models/OrderedJsonObject.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace zelk {

// The encoded JSON body of a request. Built from any JSON value, or from an
// OrderedJsonObject when the members must go out in a fixed order.
class ZELKCORE_EXPORT JsonBody {
public:
    JsonBody(const QJsonValue& value);
    JsonBody(const QJsonObject& object);
    JsonBody(const QJsonArray& array);
    JsonBody(const OrderedJsonObject& object);

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace zelk
