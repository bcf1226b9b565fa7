#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

namespace zelk {

// The failure of one HTTP exchange with the service. Screens search its text form
// (toString) for status codes and words such as "timeout" or "connection", so that form is
// fixed: "RequestFailure [<kind>]: <message>", then "\nError: <cause>" when there is a cause.
class ZELKCORE_EXPORT RequestFailure : public std::exception {
public:
    enum class Kind {
        ConnectionTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,
        Cancelled,
        ConnectionError,
        Unknown,
    };

    RequestFailure(Kind kind, QString message, std::optional<int> statusCode = std::nullopt,
                   QJsonValue responseBody = QJsonValue(QJsonValue::Undefined), QString cause = {});

    // "connection timeout", "send timeout", "receive timeout", "bad certificate",
    // "bad response", "request cancelled", "connection error" or "unknown".
    static QString kindName(Kind kind);

    Kind kind() const { return m_kind; }
    // The HTTP status, when a response arrived.
    std::optional<int> statusCode() const { return m_statusCode; }
    // The response's decoded JSON body, or its text; undefined when there was none.
    QJsonValue responseBody() const { return m_responseBody; }
    QString message() const { return m_message; }
    // The lower-level error's own text; empty when there is none.
    QString cause() const { return m_cause; }
    // The service's machine-readable `error` code of the body, or "".
    QString errorCode() const;
    // A time-out or a connection error: the network, not the service, is at fault.
    bool isUnstableConnection() const;

    QString toString() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_message;
    std::optional<int> m_statusCode;
    QJsonValue m_responseBody;
    QString m_cause;
    QString m_text;
    QByteArray m_utf8;
};

} // namespace zelk
