// Layout of a long script against Qt's own text layout wrapping the same lines.
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QTextLayout>

#include <benchmark/benchmark.h>

namespace {

const QStringList &longScript()
{
    static const QStringList lines = BenchScript::prose(400 * 1024);
    return lines;
}

// Wraps every line at blanks to the width, as QTextLayout does for a paragraph; seconds.
double qtLayoutSeconds(const QStringList &lines, const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (const QString &line : lines) {
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            ++made;
        }
        layout.endLayout();
    }
    benchmark::DoNotOptimize(made);
    return timer.nsecsElapsed() / 1e9;
}

void BM_LayoutText(benchmark::State &state)
{
    const auto m = BenchScript::mapper(int(state.range(0)), int(state.range(1)), true,
                                       QStringList{QStringLiteral("x")});
    qsizetype bytes = 0;
    for (const QString &line : longScript())
        bytes += line.size() + 1;
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        RvStateLocker lock(m->stateLock);
        m->inputLines = longScript();
        timer.start();
        m->layoutText();
        total += timer.nsecsElapsed();
    }
    const double ours = total / 1e9 / double(state.iterations());
    const double qt = qtLayoutSeconds(longScript(), m->promptFont, m->textWidth - 25);
    state.counters["script_kB"] = bytes / 1024.0;
    state.counters["lines"] = m->lineCount;
    state.counters["qt_ms"] = qt * 1e3;
    state.counters["x_qt"] = ours / qt;
}

} // namespace

BENCHMARK(BM_LayoutText)
        ->ArgNames({"w", "h"})
        ->Args({1922, 1082})
        ->Args({1026, 770})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
