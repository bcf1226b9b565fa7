/*
 * Gets the text by rethrowing the failure and catching it by type, so the pointer must not be
 * null.
 */
#include "core/async/FailureText.h"

namespace zelk {

QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace zelk
