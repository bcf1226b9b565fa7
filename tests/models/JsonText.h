#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace zelk::test {

// A JSON object written as text in a test table.
inline QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Any JSON value written as text ("[1]", "42", "null").
inline QJsonValue value(const QByteArray& text) {
    return QJsonDocument::fromJson("[" + text + "]").array().first();
}

} // namespace zelk::test
