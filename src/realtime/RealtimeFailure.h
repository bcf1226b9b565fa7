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
    // Transport: the WebSocket connection itself failed (its texts are the layer's own,
    // so callers cannot tell them by their words).
    enum class Origin { Protocol, Transport };

    explicit RealtimeFailure(QString text, Origin origin = Origin::Protocol)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
        , m_origin(origin) {}

    QString toString() const { return m_text; }
    bool isTransport() const { return m_origin == Origin::Transport; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
    Origin m_origin;
};

} // namespace zelk
