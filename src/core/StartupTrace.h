#pragma once

#include "zelkcore.h"

class QQuickWindow;

namespace zelk::startupTrace {

// Start-up marks for measuring how soon the app shows something real. With
// ZELK_STARTUP_TRACE=1 in the environment each mark prints one line to stderr, once:
//   zelk-startup: <mark> at <ms> ms, cpu <ms> ms, monotonic <ms> ms
// "at" counts from the process-start mark, "cpu" is the process's processor time so far, and
// "monotonic" is the system's monotonic clock, which a benchmark compares with its own launch
// time. Without the variable every call returns at once.
// Compiled into the app library and into the benchmarks' empty window, so both print alike.

ZELKCORE_EXPORT bool enabled();

// Prints `name` now.
ZELKCORE_EXPORT void mark(const char* name);

// Prints "first-frame" when `window` shows its first frame.
ZELKCORE_EXPORT void watchWindow(QQuickWindow* window);

// Prints `name` when the next frame of the watched window, which shows what exists now, is
// on the screen.
ZELKCORE_EXPORT void markNextFrame(const char* name);

} // namespace zelk::startupTrace
