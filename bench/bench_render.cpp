// The worker's pass while the text scrolls, new lines entering at the bottom, against its
// floor: one fill of the same page image, which every frame has to pay anyway.
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const QStringList &script()
{
    static const QStringList lines = BenchScript::prose(256 * 1024);
    return lines;
}

// Fills the whole page image through its own painter, as opaque as a frame's fill.
qint64 fillPageNanoseconds(RvTextMapper &m, int round)
{
    RvStateLocker lock(m.stateLock);
    const QTransform transform = m.pagePainter.worldTransform();
    QElapsedTimer timer;
    timer.start();
    m.pagePainter.resetTransform();
    m.pagePainter.fillRect(m.pageImage.rect(), (round % 2) ? Qt::black : Qt::darkGray);
    const qint64 spent = timer.nsecsElapsed();
    m.pagePainter.setWorldTransform(transform);
    benchmark::DoNotOptimize(m.pageImage.constBits());
    return spent;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Passes at the worker's own pacing: in each wait one fill of the page is timed, then the
// pass itself (advance and render, under the lock).
void BM_RenderFrame(benchmark::State &state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const int speed = int(state.range(2));
    const bool panel = state.range(3);
    const auto m = BenchScript::mapper(width, height, panel, script());
    {
        RvStateLocker lock(m->stateLock);
        m->firstLine = qMin(20, m->lineCount - 1);
        m->scrollY = m->lineHeight;
        m->setSpeed(speed);
        m->startRunning();
        m->runPass(); // the first page's lines
    }
    using Clock = std::chrono::steady_clock;
    const auto length = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(BenchScript::passMilliseconds(speed)));
    const int passes = 900;
    std::vector<double> passMs, fillMs;
    int entered = 0;
    for (auto _ : state) {
        passMs.clear();
        fillMs.clear();
        entered = 0;
        Clock::time_point deadline = Clock::now();
        for (int i = 0; i < passes; ++i) {
            fillMs.push_back(fillPageNanoseconds(*m, i) / 1e6);
            deadline += length;
            std::this_thread::sleep_until(deadline);
            int before;
            {
                RvStateLocker lock(m->stateLock);
                before = m->firstLine;
            }
            QElapsedTimer timer;
            timer.start();
            m->runPass();
            passMs.push_back(timer.nsecsElapsed() / 1e6);
            RvStateLocker lock(m->stateLock);
            entered += m->firstLine - before;
        }
    }
    double passSum = 0, fillSum = 0;
    for (double v : passMs)
        passSum += v;
    for (double v : fillMs)
        fillSum += v;
    const double passMean = passSum / double(passMs.size());
    const double fillMean = fillSum / double(fillMs.size());
    state.counters["pass_mean_ms"] = passMean;
    state.counters["pass_p99_ms"] = percentile(passMs, 0.99);
    state.counters["pass_max_ms"] = percentile(passMs, 1.0);
    state.counters["fill_ms"] = fillMean;
    state.counters["x_fill"] = passMean / fillMean;
    state.counters["lines_in"] = entered;
    state.SetLabel("x_fill = mean pass / mean fill of the same page image (goal <= 4 at 1922x1082 "
                   "speed 25 panel 1); goal pass_p99_ms <= 12 at 3842x2162 speed 25");
}

void areas(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"w", "h", "speed", "panel"});
    for (const auto &size : {std::pair<int, int>(1922, 1082), std::pair<int, int>(3842, 2162)})
        for (int speed : {25, 11})
            b->Args({size.first, size.second, speed, 1});
    b->Args({1922, 1082, 25, 0});
    b->Iterations(1);
    b->Unit(benchmark::kSecond);
}

} // namespace

BENCHMARK(BM_RenderFrame)->Apply(areas);
