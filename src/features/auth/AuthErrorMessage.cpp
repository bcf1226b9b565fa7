/*
 * Picks one error line for a failed sign-in or sign-up by going from the most specific source to
 * the least. The stored exception is rethrown to learn its type, then the reply body is read
 * before the failure's message and status. An error object in the body goes on to the validation
 * check, while an error string is matched against the known codes.
 */
#include "features/auth/AuthErrorMessage.h"

#include "api/RequestFailure.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

bool hasEntries(const QJsonValue& list) {
    return list.isArray() && !list.toArray().isEmpty();
}

QString requestFailureMessage(const RequestFailure& failure, const QString& fallback) {
    const std::optional<int> status = failure.statusCode();
    const QJsonValue body = failure.responseBody();
    if (body.isObject()) {
        const QJsonValue error = body.toObject().value(u"error"_s);
        if (error.isObject())
            return validationErrorMessage(error.toObject());
        // A missing or non-string error gives an empty string here, so it matches no code and
        // falls through to the message and status.
        const QString code = error.toString();
        if (code == u"invalid_credentials")
            return u"Неверный логин или пароль."_s;
        if (code == u"user_already_exists")
            return u"Этот логин уже занят."_s;
        if (!code.isEmpty())
            return code;
    }
    if (!failure.message().isEmpty()) {
        if (!status)
            return failure.message();
        // Both values are filled in one call, so a "%1" inside the failure's message is left as it
        // is.
        return u"Ошибка HTTP %1: %2"_s.arg(QString::number(*status), failure.message());
    }
    if (status)
        return u"Ошибка HTTP %1."_s.arg(*status);
    return fallback;
}

} // namespace

QString authErrorMessage(const std::exception_ptr& failure, const QString& fallback) {
    try {
        // Needs a non-null pointer: rethrowing an empty exception_ptr is undefined.
        std::rethrow_exception(failure);
    } catch (const RequestFailure& requestFailure) {
        return requestFailureMessage(requestFailure, fallback);
    } catch (...) {
        return fallback;
    }
}

QString validationErrorMessage(const QJsonObject& error) {
    const QJsonValue fieldErrors = error.value(u"fieldErrors"_s);
    if (!fieldErrors.isObject())
        return u"Проверь логин и пароль."_s;
    // The login is checked first, so when both fields have entries only the login line is shown.
    if (hasEntries(fieldErrors.toObject().value(u"userId"_s)))
        return u"Логин: 3-32 символа, латиница, цифры, точка, дефис или подчёркивание."_s;
    if (hasEntries(fieldErrors.toObject().value(u"password"_s)))
        return u"Пароль должен быть не короче 6 символов."_s;
    return u"Проверь логин и пароль."_s;
}

} // namespace zelk
