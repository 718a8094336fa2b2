// Frame render against its floor: a fill of the same page, which every frame needs anyway.
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QStringList &script()
{
    static const QStringList lines = BenchScript::prose(64 * 1024);
    return lines;
}

// One opaque fill of a page like the mapper's: the floor that every frame has to pay.
class FillFloor
{
public:
    explicit FillFloor(const RvTextMapper &m)
        : m_page(m.screenWidth, m.screenHeight, m.pageImage.format())
        , m_area(-1, -1, m.textWidth + 2, m.textHeight + 2)
    {
        m_page.fill(Qt::black); // touch every page of memory before timing
        m_painter.begin(&m_page);
    }
    qint64 fillNanoseconds()
    {
        QElapsedTimer timer;
        timer.start();
        m_painter.fillRect(m_area, (m_round++ % 2) ? Qt::black : Qt::darkGray);
        const qint64 spent = timer.nsecsElapsed();
        benchmark::DoNotOptimize(m_page.constBits());
        return spent;
    }

private:
    QImage m_page;
    QPainter m_painter;
    QRect m_area;
    int m_round = 0;
};

// A full page of text: a line from the middle of the script at the top edge.
void placeMidScript(RvTextMapper &m)
{
    RvStateLocker lock(m.stateLock);
    m.firstLine = qMin(20, m.lineCount - 1);
    m.scrollY = m.lineHeight;
}

void BM_Fill(benchmark::State &state)
{
    const auto m =
            BenchScript::mapper(int(state.range(0)), int(state.range(1)), state.range(2), script());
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
    const auto m =
            BenchScript::mapper(int(state.range(0)), int(state.range(1)), state.range(2), script());
    placeMidScript(*m);
    FillFloor floor(*m);
    m->renderFrame(); // the lines of this page are drawn once, then reused
    // Each round times one fill and one frame, so that both see the machine alike.
    QElapsedTimer timer;
    qint64 rendering = 0, filling = 0;
    for (auto _ : state) {
        state.PauseTiming();
        filling += floor.fillNanoseconds();
        state.ResumeTiming();
        timer.start();
        m->renderFrame();
        rendering += timer.nsecsElapsed();
    }
    state.counters["fill_ms"] = filling / 1e6 / double(state.iterations());
    state.counters["x_fill"] = double(rendering) / double(filling);
}

void areas(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"w", "h", "panel"});
    for (const auto &size : {std::pair<int, int>(1922, 1082), std::pair<int, int>(1026, 770)})
        for (int panel : {1, 0})
            b->Args({size.first, size.second, panel});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Fill)->Apply(areas);
BENCHMARK(BM_RenderFrame)->Apply(areas);
