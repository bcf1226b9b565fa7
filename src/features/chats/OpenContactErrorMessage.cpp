/*
 * Turns a captured exception into one Russian sentence for the user. A RequestFailure is judged by
 * its HTTP status first, then by the kind of connection failure, then by the error code in the
 * response body; anything else gets the general retry line.
 */
#include "features/chats/OpenContactErrorMessage.h"

#include "api/RequestFailure.h"

#include <QJsonObject>

namespace zelk {

namespace {
const QString retry = QStringLiteral("Не удалось открыть контакт. Попробуй еще раз.");
const QString notFound = QStringLiteral("Контакт не найден. Проверь логин и попробуй еще раз.");

QString messageFor(const RequestFailure& failure) {
    // A failure without a status becomes 0, which passes both status checks and is left to the
    // kind.
    const int status = failure.statusCode().value_or(0);
    if (status == 404)
        return notFound;
    if (status > 499)
        return QStringLiteral("Сервер временно не смог открыть контакт. Попробуй еще раз.");
    switch (failure.kind()) {
    case RequestFailure::Kind::ConnectionTimeout:
    case RequestFailure::Kind::ReceiveTimeout:
    case RequestFailure::Kind::SendTimeout:
    case RequestFailure::Kind::ConnectionError:
        return QStringLiteral("Нет устойчивого соединения. Проверь интернет и попробуй еще раз.");
    default:
        break;
    }
    const QJsonValue body = failure.responseBody();
    // Covers a reply such as status 400 whose body still names the missing user.
    if (body.isObject() &&
        body.toObject().value(QLatin1String("error")).toString() == QLatin1String("user_not_found"))
        return notFound;
    return retry;
}
} // namespace

QString openContactErrorMessage(std::exception_ptr failure) {
    // Rethrowing is how the type behind an exception_ptr is found; the pointer must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& requestFailure) {
        return messageFor(requestFailure);
    } catch (...) {
        return retry;
    }
}

} // namespace zelk
