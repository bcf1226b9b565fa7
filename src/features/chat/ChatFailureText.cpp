/*
 * Turns a stored exception into text by rethrowing it and catching by type, then builds the
 * conversation's error lines from that text.
 */
#include "features/chat/ChatFailureText.h"

#include "api/RequestFailure.h"
#include "realtime/RealtimeFailure.h"

namespace zelk {

using namespace Qt::StringLiterals;

QString failureText(std::exception_ptr failure) {
    try {
        // The two specific types are caught before std::exception, so that their own text form is
        // used even where they derive from it.
        std::rethrow_exception(failure);
    } catch (const RequestFailure& request) {
        return request.toString();
    } catch (const RealtimeFailure& realtime) {
        return realtime.toString();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return u"unknown_error"_s;
    }
}

QString failureLine(const QString& prefix, std::exception_ptr failure) {
    return prefix + failureText(failure);
}

QString sendFailureLine(std::exception_ptr failure) {
    const QString text = failureText(failure);
    // The timeout is recognised by its kind name inside the text, not by the exception's type.
    if (text.contains(RequestFailure::kindName(RequestFailure::Kind::ReceiveTimeout)))
        return u"Сервер не ответил вовремя. Попробуй ещё раз."_s;
    return u"Не удалось отправить сообщение: "_s + text;
}

} // namespace zelk
