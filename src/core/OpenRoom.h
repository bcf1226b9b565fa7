#pragma once

#include "zelkcore.h"

#include <QString>

namespace zelk {

class AppRouter;

// The room of the conversation the user sees: the router's top page when it is a
// conversation, else "".
ZELKCORE_EXPORT QString openRoomId(const AppRouter& router);

} // namespace zelk
