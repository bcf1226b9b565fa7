#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zelk::bench {

// The times of drawn frames, reported as their median, 95th percentile and slowest, with
// how many went over the 16 ms of a frame at 60 per second: the time on the clock, and the
// processor time of the window's thread, which other work on a shared machine does not
// stretch.
class FrameTimes {
public:
    // Measures one frame from its construction to `stop`.
    class Frame {
    public:
        Frame()
            : m_cpuStart(threadCpuMs()) {
            m_wall.start();
        }
        double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
        double cpuMs() const { return threadCpuMs() - m_cpuStart; }

    private:
        QElapsedTimer m_wall;
        double m_cpuStart;
    };

    void add(const Frame& frame) {
        m_wall.append(frame.wallMs());
        m_cpu.append(frame.cpuMs());
    }
    qsizetype count() const { return m_wall.size(); }

    void print(const char* what) const {
        std::printf("%s, %lld frames:\n", what, static_cast<long long>(count()));
        printLine("on the clock", m_wall);
        printLine("processor", m_cpu);
    }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    static void printLine(const char* clock, QList<double> times) {
        if (times.isEmpty())
            return;
        std::sort(times.begin(), times.end());
        const auto over =
            std::count_if(times.cbegin(), times.cend(), [](double ms) { return ms > 16; });
        std::printf("  %-13s median %.2f ms, 95th %.2f ms, slowest %.2f ms, %lld over 16 ms\n",
                    clock, times.at(times.size() / 2), times.at(times.size() * 95 / 100),
                    times.last(), static_cast<long long>(over));
    }

    QList<double> m_wall;
    QList<double> m_cpu;
};

} // namespace zelk::bench
