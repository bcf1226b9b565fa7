// Scrolling the inbox screen over 5 000 rows, rendered offscreen frame by frame: heap
// allocations and time per frame, with the list's delegates reused and, for comparison,
// made anew. Moving the rows should allocate nothing; a frame that brings a new row into
// view pays only for giving a pooled row its contact. The software renderer's own
// allocations (glyphs drawn into the grabbed image) are counted apart: a GPU window has none.
#include "FixedInboxService.h"

#include "AllocationCounter.h"
#include "BenchPlatform.h"
#include "SignedInApp.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int roomCount = 5000;
constexpr int frames = 300;

struct FrameCost {
    double viewAllocations = 0;   // moving the list: refilling rows, the rows' bindings
    double renderAllocations = 0; // drawing the frame with the software renderer
    double medianMs = 0;
};

// Renders `frames` frames, calling `step` before each; what a frame costs on average.
template <typename Step> FrameCost renderFrames(QQuickWindow* window, Step step) {
    QList<double> times;
    quint64 view = 0;
    quint64 render = 0;
    for (int frame = 0; frame < frames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        const quint64 start = bench::allocationCount();
        step(frame);
        const quint64 moved = bench::allocationCount();
        window->grabWindow();
        render += bench::allocationCount() - moved;
        view += moved - start;
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {double(view) / frames, double(render) / frames, times.at(frames / 2)};
}

void report(const char* what, FrameCost cost) {
    std::printf("  %-22s %8.1f view + %7.1f render allocations/frame, median %.2f ms\n", what,
                cost.viewAllocations, cost.renderAllocations, cost.medianMs);
}

} // namespace

int main(int argc, char** argv) {
    // Frames are grabbed, never shown: the same renderer on every machine, display or not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    bench::FixedJsonService service(bench::contactListBody(roomCount));

    AppContext context(bench::benchPlatform(service.baseUrl()));
    QQmlApplicationEngine engine;
    auto* window = bench::startSignedIn(engine, context, {u"bench-token"_s, u"alice"_s, u"d1"_s});
    if (!window)
        return 1;
    window->resize(420, 860);
    context.appRouter()->go(u"/chats"_s);
    QQuickItem* list = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            list = window->findChild<QQuickItem*>(u"chatList"_s);
            return list && list->property("count").toInt() == roomCount;
        },
        20000);
    if (!loaded) {
        std::fprintf(stderr, "the inbox of %d rooms never showed\n", roomCount);
        return 1;
    }
    QTest::qWait(6000); // the page transition and the first load's row highlights are over

    const qreal rowHeight = 82;
    for (const bool reuse : {true, false}) {
        list->setProperty("reuseItems", reuse);
        list->setProperty("contentY", 0);
        window->grabWindow();
        const FrameCost idle = renderFrames(window, [](int) {});
        const FrameCost pixel =
            renderFrames(window, [list](int frame) { list->setProperty("contentY", frame % 2); });
        const FrameCost rows = renderFrames(window, [list, rowHeight](int frame) {
            list->setProperty("contentY", (frame + 1) * rowHeight);
        });
        std::printf("%s\n", reuse ? "delegates reused:" : "delegates made anew:");
        report("idle frame", idle);
        report("one pixel per frame", pixel);
        report("one row per frame", rows);
    }
    return 0;
}
