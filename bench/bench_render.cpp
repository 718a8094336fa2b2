// Frame render against its floor: a fill of the same page, which every frame needs anyway.
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QStringList &script()
{
    static const QStringList lines = BenchScript::prose(64 * 1024);
    return lines;
}

// Mean time of one opaque fill of a page like the mapper's, in seconds.
double fillSeconds(const RvTextMapper &m)
{
    QImage page(m.screenWidth, m.screenHeight, m.pageImage.format());
    QPainter painter(&page);
    const QRect area(-1, -1, m.textWidth + 2, m.textHeight + 2);
    const int rounds = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        painter.fillRect(area, i % 2 ? Qt::black : Qt::darkGray);
        benchmark::DoNotOptimize(page.constBits());
    }
    return timer.nsecsElapsed() / 1e9 / rounds;
}

// A full page of text: a line from the middle of the script at the top edge.
void placeMidScript(RvTextMapper &m)
{
    QMutexLocker lock(&m.stateLock);
    m.firstLine = qMin(20, m.lineCount - 1);
    m.scrollY = m.lineHeight;
}

void BM_Fill(benchmark::State &state)
{
    const auto m = BenchScript::mapper(int(state.range(0)), int(state.range(1)), state.range(2),
                                       script());
    QImage page(m->screenWidth, m->screenHeight, m->pageImage.format());
    QPainter painter(&page);
    const QRect area(-1, -1, m->textWidth + 2, m->textHeight + 2);
    for (auto _ : state) {
        painter.fillRect(area, Qt::black);
        benchmark::DoNotOptimize(page.constBits());
    }
}

void BM_RenderFrame(benchmark::State &state)
{
    const auto m = BenchScript::mapper(int(state.range(0)), int(state.range(1)), state.range(2),
                                       script());
    placeMidScript(*m);
    const double floor = fillSeconds(*m);
    m->renderFrame(); // warm any caches the render keeps
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        m->renderFrame();
        total += timer.nsecsElapsed();
    }
    const double perFrame = total / 1e9 / double(state.iterations());
    state.counters["fill_ms"] = floor * 1e3;
    state.counters["x_fill"] = perFrame / floor;
}

void areas(benchmark::internal::Benchmark *b)
{
    b->ArgNames({ "w", "h", "panel" });
    for (const auto &size : { std::pair<int, int>(1922, 1082), std::pair<int, int>(1026, 770) })
        for (int panel : { 1, 0 })
            b->Args({ size.first, size.second, panel });
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Fill)->Apply(areas);
BENCHMARK(BM_RenderFrame)->Apply(areas);
