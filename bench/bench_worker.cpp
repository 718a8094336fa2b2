// The worker as it runs live: scroll speed against the pacing's nominal figure, passes per
// second running and paused, and how much of a core prompting takes.
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include <time.h>

namespace {

const QStringList &script()
{
    static const QStringList lines = BenchScript::prose(256 * 1024);
    return lines;
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Pixels a second that speed s moves by the pacing: |step| pixels every (tick + 1000) / 60 ms.
double nominalPixelsPerSecond(int speed)
{
    const int step = speed > 10 ? speed - 10 : 1;
    const int tick = speed > 10 ? 1 : (11 - speed) * 100;
    return step * 60000.0 / (tick + 1000);
}

void startAt(RvTextMapper &m, int speed, bool run)
{
    RvStateLocker lock(m.stateLock);
    m.toTop();
    m.setSpeed(speed);
    if (run)
        m.startRunning();
    else
        m.pause();
}

// Runs the GUI thread's event loop for the given time, counting frame announcements.
int countFrames(RvTextMapper &m, int milliseconds)
{
    int frames = 0;
    QObject counter;
    QObject::connect(&m, &RvTextMapper::textReady, &counter, [&frames] { ++frames; });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return frames;
}

void BM_ScrollSpeed(benchmark::State &state)
{
    const int speed = int(state.range(0));
    const auto m = BenchScript::mapper(1922, 1082, true, script());
    for (auto _ : state) {
        startAt(*m, speed, true);
        m->show();
        // Watch the text's position (the baseline of display line 0) from another thread
        // and time its first and last change: the slope is the speed, to within the poll.
        std::atomic<bool> stop{false};
        qint64 t0 = -1, t1 = -1;
        int p0 = 0, p1 = 0, moves = 0;
        std::thread watcher([&] {
            QElapsedTimer clock;
            clock.start();
            int last = INT_MIN;
            while (!stop.load()) {
                int p;
                {
                    RvStateLocker lock(m->stateLock);
                    p = m->scrollY - m->firstLine * m->lineHeight;
                }
                const qint64 now = clock.nsecsElapsed();
                if (last != INT_MIN && p != last) {
                    if (t0 < 0) {
                        t0 = now;
                        p0 = p;
                    } else {
                        ++moves;
                    }
                    t1 = now;
                    p1 = p;
                }
                last = p;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        countFrames(*m, 3000);
        stop = true;
        watcher.join();
        m->hide();
        const double seconds = (t1 - t0) / 1e9;
        const double measured = seconds > 0 ? (p0 - p1) / seconds : 0;
        const double nominal = nominalPixelsPerSecond(speed);
        state.counters["px_per_s"] = measured;
        state.counters["nominal"] = nominal;
        state.counters["dev_pct"] = 100.0 * (measured - nominal) / nominal;
        state.counters["moves_per_s"] = seconds > 0 ? moves / seconds : 0;
    }
}

void BM_WorkerPasses(benchmark::State &state)
{
    const int speed = int(state.range(0));
    const bool run = state.range(1);
    const auto m = BenchScript::mapper(1922, 1082, true, script());
    for (auto _ : state) {
        startAt(*m, speed, run);
        m->show();
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        const int frames = countFrames(*m, 3000);
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double cpu = processCpuSeconds() - cpu0;
        m->hide();
        // Each pass announces a frame; a GUI thread that waits for nothing takes each one.
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["nominal"] = 60000.0 / ((speed > 10 ? 1 : (11 - speed) * 100) + 1000);
        state.counters["cpu_pct"] = 100.0 * cpu / seconds;
    }
}

} // namespace

BENCHMARK(BM_ScrollSpeed)
        ->ArgName("speed")
        ->Arg(0)
        ->Arg(1)
        ->Arg(10)
        ->Arg(11)
        ->Arg(12)
        ->Arg(25)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);

BENCHMARK(BM_WorkerPasses)
        ->ArgNames({"speed", "running"})
        ->Args({0, 1})
        ->Args({0, 0})
        ->Args({25, 1})
        ->Args({25, 0})
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
