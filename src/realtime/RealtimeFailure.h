#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace zelk {

// The failure of a realtime operation. Its text form is what callers classify:
// "join_timeout", "socket_closed", "socket_not_connected", a service error code, or the
// WebSocket layer's own description of a transport error.
class ZELKCORE_EXPORT RealtimeFailure : public std::exception {
public:
    explicit RealtimeFailure(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8()) {}

    QString toString() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace zelk
