#include "platform/DesktopNotifier.h"

namespace zelk {

// Desktop notices are written for the freedesktop.org service only; elsewhere the app shows
// none of its own.
std::unique_ptr<DesktopNotifier> systemDesktopNotifier() {
    return nullptr;
}

} // namespace zelk
