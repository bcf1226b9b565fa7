/*
 * Runs one coroutine at a time and turns its outcome into busy, errorText and succeeded.
 */
#include "core/PendingOperation.h"

#include "core/StartDetached.h"

namespace zelk {

using namespace Qt::StringLiterals;

PendingOperation::PendingOperation(QObject* owner)
    : QObject(owner) {}

void PendingOperation::setErrorText(const QString& text) {
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

bool PendingOperation::run(Start start, FailureText failureText) {
    if (m_busy)
        return false;
    // Busy before the body starts, so a second call in the same frame is refused.
    setErrorText({});
    setBusy(true);
    startDetached(execute(std::move(start), std::move(failureText)), u"operation"_s);
    return true;
}

QCoro::Task<> PendingOperation::execute(Start start, FailureText failureText) {
    QPointer self = this;
    std::exception_ptr failure;
    try {
        // The callable stays in this coroutine's frame, so what a lambda captured outlives the
        // body's suspensions.
        auto body = start();
        co_await std::move(body);
    } catch (const OwnerGone&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A body that awaited without guard can end after this object is destroyed, so members are
    // touched only past this check.
    if (!self)
        co_return;
    // Cleared before the outcome is reported, so a succeeded handler can call run again.
    setBusy(false);
    if (failure)
        setErrorText(failureText(failure));
    else
        emit succeeded();
}

void PendingOperation::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace zelk
