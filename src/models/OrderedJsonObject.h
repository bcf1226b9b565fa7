#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace zelk {

// A JSON object that keeps its members in the order they were added. QJsonObject sorts its
// keys, while request bodies and stored attachment payloads have a fixed member order.
class ZELKCORE_EXPORT OrderedJsonObject {
public:
    OrderedJsonObject& add(const QString& key, const QJsonValue& value);
    OrderedJsonObject& add(const QString& key, const OrderedJsonObject& value);
    OrderedJsonObject& add(const QString& key, const QList<OrderedJsonObject>& values);

    bool isEmpty() const { return m_members.isEmpty(); }
    QByteArray toCompactJson() const;
    QJsonObject toObject() const;

private:
    struct Member {
        QString key;
        QJsonValue value;
        QByteArray encoded;
    };
    QList<Member> m_members;
};

} // namespace zelk
