#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace zelk {

// A JSON document or member that does not have the shape a reader expects: a member of the
// wrong type, a body that is not an object, text that is not JSON at all. Its message is a
// short Russian description, since a screen may show it.
class ZELKCORE_EXPORT JsonError : public std::exception {
public:
    explicit JsonError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8()) {}

    // A member of the wrong JSON type. Screens may show the message after their own prefix,
    // so it is Russian: `expected` is the type in the instrumental case ("строкой", "списком").
    static JsonError wrongMember(const QString& key, const QString& expected) {
        return JsonError(QStringLiteral("Поле \"%1\" должно быть %2").arg(key, expected));
    }

    QString message() const { return m_message; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zelk
