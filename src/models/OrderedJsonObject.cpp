/*
 * Builds JSON text in insertion order by keeping each member twice: as a value for toObject and as
 * finished text for toCompactJson. The text is made when the member is added, so later changes to
 * a nested object do not reach its parent. A key added twice appears twice in the text, while
 * toObject keeps the last value.
 */
#include "models/OrderedJsonObject.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zelk {

namespace {

// The JSON text of one value, escaped by Qt's own writer: a one-element array minus its brackets.
QByteArray encodeValue(const QJsonValue& value) {
    // QJsonDocument holds only an array or an object at its top level, hence the wrapping: the
    // string a becomes ["a"], and cutting one byte at each end leaves "a" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

OrderedJsonObject& OrderedJsonObject::add(const QString& key, const QJsonValue& value) {
    m_members.append({key, value, encodeValue(value)});
    return *this;
}

OrderedJsonObject& OrderedJsonObject::add(const QString& key, const OrderedJsonObject& value) {
    // The nested text comes from the value's own writer, because encoding its QJsonObject form
    // would sort the keys.
    m_members.append({key, value.toObject(), value.toCompactJson()});
    return *this;
}

OrderedJsonObject& OrderedJsonObject::add(const QString& key,
                                          const QList<OrderedJsonObject>& values) {
    QJsonArray array;
    QByteArray encoded = "[";
    for (const OrderedJsonObject& value : values) {
        // A size of 1 means only the opening bracket is there, so the first element gets no comma.
        if (encoded.size() > 1)
            encoded += ',';
        encoded += value.toCompactJson();
        array.append(value.toObject());
    }
    encoded += ']';
    m_members.append({key, array, encoded});
    return *this;
}

QByteArray OrderedJsonObject::toCompactJson() const {
    QByteArray text = "{";
    for (const Member& member : m_members) {
        if (text.size() > 1)
            text += ',';
        text += encodeValue(member.key);
        text += ':';
        text += member.encoded;
    }
    text += '}';
    return text;
}

QJsonObject OrderedJsonObject::toObject() const {
    QJsonObject object;
    for (const Member& member : m_members)
        object.insert(member.key, member.value);
    return object;
}

} // namespace zelk
