// The worker as it runs live: scroll speed against the pacing's nominal figure, passes per
// second running and paused, and how long a jump keeps the state lock from everyone else.
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QStringList &script()
{
    static const QStringList lines = BenchScript::prose(256 * 1024);
    return lines;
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
        const double nominal = BenchScript::nominalPixelsPerSecond(speed);
        state.counters["px_per_s"] = measured;
        state.counters["nominal"] = nominal;
        state.counters["dev_pct"] = 100.0 * (measured - nominal) / nominal;
        state.counters["moves_per_s"] = seconds > 0 ? moves / seconds : 0;
        state.SetLabel("dev_pct = 100 * (px_per_s - nominal) / nominal, nominal = |step| * 60000 "
                       "/ (tick + 1000); goal |dev_pct| <= 2");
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
        QElapsedTimer wall;
        wall.start();
        const int frames = countFrames(*m, 3000);
        const double seconds = wall.nsecsElapsed() / 1e9;
        m->hide();
        // Each pass announces a frame; a GUI thread that waits for nothing takes each one.
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["nominal"] = 1000.0 / BenchScript::passMilliseconds(speed);
        state.SetLabel("nominal = 60000 / (tick + 1000) passes a second");
    }
}

enum Jump { CueJump, ToTop, ToBottom };

// The longest time the state lock kept another thread waiting while the GUI thread jumped,
// from a page far from the target (the cue jump: to the next cue of a page in mid-script), the
// page there already drawn. A second thread takes and frees the lock over and over meanwhile.
void BM_JumpLockHold(benchmark::State &state)
{
    const auto m = BenchScript::mapper(int(state.range(0)), int(state.range(1)), true, script());
    const Jump jump = Jump(state.range(2));
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    QElapsedTimer clock;
    clock.start();
    std::mutex waitsLock;
    std::vector<std::pair<qint64, qint64>> waits; // from, to (ns on clock)
    std::thread prober([&] {
        while (!stop.load()) {
            const qint64 before = clock.nsecsElapsed();
            m->stateLock.lock();
            const qint64 after = clock.nsecsElapsed();
            m->stateLock.unlock();
            if (after - before > 50000) {
                std::lock_guard<std::mutex> lock(waitsLock);
                waits.emplace_back(before, after);
            }
            ++rounds;
            std::this_thread::yield();
        }
    });
    std::vector<double> holds;
    int round = 0;
    for (auto _ : state) {
        {
            RvStateLocker lock(m->stateLock);
            // Far from the last place, so that the jump finds none of its lines drawn.
            m->firstLine = (m->lineCount / 7) * (1 + round++ % 5);
            m->scrollY = m->lineHeight;
            m->renderFrame();
        }
        const qint64 start = clock.nsecsElapsed();
        // As the view jumps: the page's lines drawn first, then the jump under the lock.
        m->drawAheadOf(jump == CueJump ? RvTextMapper::Jump::NextCue
                                       : (jump == ToTop ? RvTextMapper::Jump::Top
                                                        : RvTextMapper::Jump::Bottom));
        {
            RvStateLocker lock(m->stateLock);
            if (jump == CueJump)
                m->nextCue();
            else if (jump == ToTop)
                m->toTop();
            else
                m->toBottom();
        }
        const qint64 end = clock.nsecsElapsed();
        // The prober's round that waited through the jump's last hold must be counted.
        for (const int seen = rounds.load(); rounds.load() < seen + 2;)
            std::this_thread::yield();
        qint64 longest = 0;
        std::lock_guard<std::mutex> lock(waitsLock);
        for (const auto &w : waits)
            longest = std::max(longest, std::min(w.second, end) - std::max(w.first, start));
        waits.clear();
        holds.push_back(longest / 1e6);
    }
    stop = true;
    prober.join();
    std::sort(holds.begin(), holds.end());
    state.counters["hold_max_ms"] = holds.back();
    state.counters["hold_median_ms"] = holds[holds.size() / 2];
    state.SetLabel("hold = longest wait of another thread for the lock during the jump; goal "
                   "hold_max_ms <= 16.7 at 1922x1082");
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

BENCHMARK(BM_JumpLockHold)
        ->ArgNames({"w", "h", "jump"})
        ->Args({1922, 1082, CueJump})
        ->Args({1922, 1082, ToTop})
        ->Args({1922, 1082, ToBottom})
        ->Args({3842, 2162, CueJump})
        ->Args({3842, 2162, ToTop})
        ->Args({3842, 2162, ToBottom})
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WorkerPasses)
        ->ArgNames({"speed", "running"})
        ->Args({0, 1})
        ->Args({0, 0})
        ->Args({25, 1})
        ->Args({25, 0})
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
