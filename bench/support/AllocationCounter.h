#pragma once

#include <QtGlobal>

namespace zelk::bench {

// Heap allocations made so far by the whole process, Qt's included. A benchmark that links
// this counts every malloc, calloc and realloc.
quint64 allocationCount();

} // namespace zelk::bench
