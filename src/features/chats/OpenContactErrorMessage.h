#pragma once

#include "zelkcore.h"

#include <QString>

#include <exception>

namespace zelk {

// The Russian line shown under the new-contact panel when a direct chat could not be opened.
ZELKCORE_EXPORT QString openContactErrorMessage(std::exception_ptr failure);

} // namespace zelk
