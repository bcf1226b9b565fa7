/*
 * Builds the RequestFailure for each way an exchange can go wrong: an error from the network
 * layer, an expired time limit or an unwelcome status. Each function only maps its arguments to a
 * kind and a message, keeps no state and returns the failure, leaving the throw to the caller.
 */
#include "api/ExchangeFailures.h"

namespace zelk {

using namespace Qt::StringLiterals;
using Kind = RequestFailure::Kind;

namespace {

// "35 с" for whole seconds, "150 мс" otherwise (tests shorten the limits).
QString duration(std::chrono::milliseconds limit) {
    // Only exact multiples of 1000 become seconds: 45000 gives "45 с", but 1500 stays "1500 мс"
    // rather than being cut to 1.
    const auto count = limit.count();
    return count % 1000 == 0 ? u"%1 с"_s.arg(count / 1000) : u"%1 мс"_s.arg(count);
}

// No answer arrived, so the status is absent and the body Undefined; the network layer's text is
// kept apart from the message.
RequestFailure connectionError(const QString& message, const QString& cause) {
    return {Kind::ConnectionError, message, std::nullopt, QJsonValue::Undefined,
            u"Socket error: "_s + cause};
}

} // namespace

RequestFailure transportFailure(QNetworkReply::NetworkError error, const QString& cause) {
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return {Kind::Cancelled, u"Запрос отменён"_s};
    // The network layer's own timeout, with no limit known to name; limits with a known length go
    // through timeoutFailure().
    case QNetworkReply::TimeoutError:
        return {Kind::ReceiveTimeout, u"Сервер перестал отвечать"_s};
    case QNetworkReply::SslHandshakeFailedError:
        return {Kind::BadCertificate, u"Сертификат сервера не принят"_s, std::nullopt,
                QJsonValue::Undefined, cause};
    case QNetworkReply::ConnectionRefusedError:
        return connectionError(u"Не удалось подключиться к серверу"_s, cause);
    case QNetworkReply::HostNotFoundError:
        return connectionError(u"Сервер не найден"_s, cause);
    case QNetworkReply::RemoteHostClosedError:
        return connectionError(u"Соединение с сервером прервано"_s, cause);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return connectionError(u"Нет подключения к сети"_s, cause);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return connectionError(u"Не удалось подключиться через прокси-сервер"_s, cause);
    // Catches every error code not listed above, keeping the cause as the only detail.
    default:
        return {Kind::Unknown, u"Запрос не выполнен"_s, std::nullopt, QJsonValue::Undefined, cause};
    }
}

RequestFailure timeoutFailure(RequestFailure::Kind kind, std::chrono::milliseconds limit) {
    // Any kind other than ConnectionTimeout gets the second line.
    const QString line = kind == Kind::ConnectionTimeout
                             ? u"Не удалось подключиться к серверу за %1"_s
                             : u"Сервер не ответил за %1"_s;
    return {kind, line.arg(duration(limit))};
}

RequestFailure badResponseFailure(int status, QJsonValue body) {
    return {Kind::BadResponse, u"Сервер ответил кодом %1"_s.arg(status), status, std::move(body)};
}

} // namespace zelk
