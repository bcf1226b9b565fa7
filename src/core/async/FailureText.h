#pragma once

#include "zelkcore.h"

#include <QString>

#include <exception>

namespace zelk {

// The text form of a failure: what() of every failure type of the app.
ZELKCORE_EXPORT QString failureText(std::exception_ptr failure);

} // namespace zelk
