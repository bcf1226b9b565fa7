/*
 * Trims the glibc heap from a zero-delay timer, so callers return first.
 */
#include "http/ReleaseFreeMemory.h"

#include <QTimer>

#include <malloc.h>

namespace zelk::server {

void releaseFreeMemorySoon() {
    QTimer::singleShot(0, [] { malloc_trim(0); });
}

} // namespace zelk::server
