#pragma once

#include "zelkcore.h"

#include <QJsonObject>
#include <QString>

#include <exception>

namespace zelk {

// The line a sign-in or sign-up form shows for a failed request: the service's known error
// codes in Russian, its own error text, the HTTP status with the failure's message, or
// `fallback` when nothing more specific is known. Both forms recognise every code.
ZELKCORE_EXPORT QString authErrorMessage(const std::exception_ptr& failure,
                                         const QString& fallback);

// The line for the service's validation error object {"fieldErrors": {"userId": […], …}}:
// only whether each field's list has entries counts, never the entries themselves.
ZELKCORE_EXPORT QString validationErrorMessage(const QJsonObject& error);

} // namespace zelk
