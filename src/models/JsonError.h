#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace zelk {

// A JSON document or member that does not have the shape a reader expects: a member of the
// wrong type, a body that is not an object, text that is not JSON at all.
class ZELKCORE_EXPORT JsonError : public std::exception {
public:
    explicit JsonError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8()) {}

    QString message() const { return m_message; }
    QString toString() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zelk
