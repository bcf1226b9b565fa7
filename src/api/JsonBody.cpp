#include "api/JsonBody.h"

#include <QJsonDocument>

namespace zelk {

JsonBody::JsonBody(const QJsonValue& value) {
    // QJsonDocument holds only objects and arrays: write a bare value as the single element
    // of an array and drop the brackets.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    m_bytes = array.mid(1, array.size() - 2);
}

JsonBody::JsonBody(const QJsonObject& object)
    : m_bytes(QJsonDocument(object).toJson(QJsonDocument::Compact)) {}

JsonBody::JsonBody(const QJsonArray& array)
    : m_bytes(QJsonDocument(array).toJson(QJsonDocument::Compact)) {}

JsonBody::JsonBody(const OrderedJsonObject& object)
    : m_bytes(object.toCompactJson()) {}

} // namespace zelk
