#pragma once

#include "zelkcore.h"

#include <QString>

#include <exception>

// The lines the conversation shows for a failed operation.
namespace zelk {

// The failure's text form: a RequestFailure's or RealtimeFailure's own, else its message.
ZELKCORE_EXPORT QString failureText(std::exception_ptr failure);

// `prefix` followed by the failure's text form ("Не удалось удалить сообщение: …").
ZELKCORE_EXPORT QString failureLine(const QString& prefix, std::exception_ptr failure);

// The line of a failed send: a fixed sentence when the service did not answer in time.
ZELKCORE_EXPORT QString sendFailureLine(std::exception_ptr failure);

} // namespace zelk
