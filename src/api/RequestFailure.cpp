/*
 * Describes a failed HTTP exchange and classifies it. Both text forms are composed once, in the
 * constructor, because what() returns a pointer that must stay valid as long as the object does.
 */
#include "api/RequestFailure.h"

#include <QJsonObject>

namespace zelk {

using namespace Qt::StringLiterals;

RequestFailure::RequestFailure(Kind kind, QString message, std::optional<int> statusCode,
                               QJsonValue responseBody, QString cause)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_responseBody(std::move(responseBody))
    , m_cause(std::move(cause)) {
    // Reads the members, since the parameters have been moved from. A send timeout with message
    // "slow" gives "RequestFailure [send timeout]: slow".
    m_text = "RequestFailure ["_L1 + kindName(m_kind) + "]: "_L1 + m_message;
    if (!m_cause.isEmpty())
        m_text += "\nError: "_L1 + m_cause;
    m_utf8 = m_text.toUtf8();
}

QString RequestFailure::kindName(Kind kind) {
    switch (kind) {
    case Kind::ConnectionTimeout:
        return u"connection timeout"_s;
    case Kind::SendTimeout:
        return u"send timeout"_s;
    case Kind::ReceiveTimeout:
        return u"receive timeout"_s;
    case Kind::BadCertificate:
        return u"bad certificate"_s;
    case Kind::BadResponse:
        return u"bad response"_s;
    case Kind::Cancelled:
        return u"request cancelled"_s;
    case Kind::ConnectionError:
        return u"connection error"_s;
    case Kind::Unknown:
        break;
    }
    return u"unknown"_s;
}

QString RequestFailure::errorCode() const {
    // A body that is plain text or undefined becomes an empty object here, and an error member
    // that is not a string becomes "".
    return m_responseBody.toObject().value(u"error"_s).toString();
}

bool RequestFailure::isUnstableConnection() const {
    return m_kind == Kind::ConnectionTimeout || m_kind == Kind::SendTimeout ||
           m_kind == Kind::ReceiveTimeout || m_kind == Kind::ConnectionError;
}

} // namespace zelk
