#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

namespace zelk {

// A list of records as QML reads it: one QVariant per record.
template <typename T> QVariantList toVariantList(const QList<T>& values) {
    QVariantList list;
    list.reserve(values.size());
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace zelk
