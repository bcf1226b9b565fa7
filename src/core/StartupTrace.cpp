#include "core/StartupTrace.h"

#include <QList>
#include <QPointer>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

namespace zelk::startupTrace {

namespace {

double clockMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct Trace {
    const bool on = qEnvironmentVariableIntValue("ZELK_STARTUP_TRACE") == 1;
    // Taken when the library is loaded; the process-start mark replaces it.
    double originMs = clockMs(CLOCK_MONOTONIC);
    std::mutex lock;
    std::set<std::string> printed;
    QPointer<QQuickWindow> window;
    // Marks waiting for the next frame, and those of the frame being drawn: the latter move
    // over while the window synchronises its scene, when the UI thread is blocked.
    QList<const char*> pending;
    QList<const char*> drawing;
};

Trace& trace() {
    static Trace instance;
    return instance;
}

void print(const char* name) {
    Trace& t = trace();
    const double now = clockMs(CLOCK_MONOTONIC);
    const std::lock_guard guard(t.lock);
    if (!t.printed.insert(name).second)
        return;
    if (std::string(name) == "process-start")
        t.originMs = now;
    std::fprintf(stderr, "zelk-startup: %s at %.1f ms, cpu %.1f ms, monotonic %.3f ms\n", name,
                 now - t.originMs, clockMs(CLOCK_PROCESS_CPUTIME_ID), now);
}

} // namespace

bool enabled() {
    return trace().on;
}

void mark(const char* name) {
    if (enabled())
        print(name);
}

void watchWindow(QQuickWindow* window) {
    if (!enabled() || !window)
        return;
    Trace& t = trace();
    t.window = window;
    // Both on the render thread; the scene graph blocks the UI thread while synchronising.
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&t] { t.drawing.append(std::exchange(t.pending, {})); }, Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&t] {
            print("first-frame");
            for (const char* name : std::exchange(t.drawing, {}))
                print(name);
        },
        Qt::DirectConnection);
}

void markNextFrame(const char* name) {
    if (!enabled())
        return;
    Trace& t = trace();
    t.pending.append(name);
    if (t.window)
        t.window->update();
}

} // namespace zelk::startupTrace
