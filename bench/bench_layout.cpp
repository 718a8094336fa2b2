// Layout of long scripts: against Qt's own text layout wrapping the same lines, and hostile
// scripts against prose of the same size, each timed alternating with its floor in one run.
#include "benchscript.h"

#include "rvlinefile.h"
#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdint>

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

// Lays out lines as a script load does; seconds.
double layoutSeconds(RvTextMapper *m, const QStringList &lines)
{
    RvStateLocker lock(m->stateLock);
    m->inputLines = lines;
    QElapsedTimer timer;
    timer.start();
    m->layoutText();
    return timer.nsecsElapsed() / 1e9;
}

void BM_LayoutText(benchmark::State &state)
{
    const auto m = BenchScript::mapper(int(state.range(0)), int(state.range(1)), true,
                                       QStringList{QStringLiteral("x")});
    qsizetype bytes = 0;
    for (const QString &line : longScript())
        bytes += line.size() + 1;
    double ours = 0;
    double qt = 0;
    for (auto _ : state) {
        ours += layoutSeconds(m.get(), longScript());
        qt += qtLayoutSeconds(longScript(), m->promptFont, m->textWidth - 25);
    }
    const double n = double(state.iterations());
    state.counters["script_kB"] = bytes / 1024.0;
    state.counters["lines"] = m->lineCount;
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["qt_ms"] = qt / n * 1e3;
    state.counters["x_qt"] = ours / qt;
    state.SetLabel("x_qt = layoutText / QTextLayout on the same lines, font, width; goal <= 2");
}

struct Lcg
{
    uint32_t state;
    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// One line of letters each carrying 100 combining marks, in UTF-8 (whole clusters only, so
// that it stays valid UTF-8).
QByteArray stackedMarks(qsizetype bytes)
{
    Lcg random{7u};
    QByteArray out;
    while (out.size() < bytes) {
        QString cluster(QChar(u'a' + random.next() % 26));
        for (int i = 0; i < 100; ++i)
            cluster += QChar(char16_t(0x300 + random.next() % 0x70));
        out += cluster.toUtf8();
    }
    return out;
}

QByteArray randomBytes(qsizetype bytes)
{
    Lcg random{99u};
    QByteArray out(bytes, Qt::Uninitialized);
    for (char &c : out)
        c = char(random.next());
    return out;
}

QByteArray proseBytes(qsizetype bytes)
{
    QByteArray out;
    for (const QString &line : BenchScript::prose(bytes))
        out += line.toLatin1() + '\n';
    return out;
}

// A script as the view reads it from its file.
QStringList readScript(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    file.close();
    QStringList lines;
    readTextLines(path, &lines);
    return lines;
}

// A hostile script and prose of the same size, laid out in turn at 1922 x 1082.
void hostileCase(benchmark::State &state, const QByteArray &hostileBytes)
{
    const QStringList hostile = readScript(hostileBytes);
    const QStringList prose = readScript(proseBytes(hostileBytes.size()));
    const auto m = BenchScript::mapper(1922, 1082, true, QStringList{QStringLiteral("x")});
    double hostileSeconds = 0;
    double proseSeconds = 0;
    double worst = 0;
    int hostileLines = 0;
    for (auto _ : state) {
        const double h = layoutSeconds(m.get(), hostile);
        hostileLines = m->lineCount;
        hostileSeconds += h;
        worst = qMax(worst, h);
        proseSeconds += layoutSeconds(m.get(), prose);
    }
    const double n = double(state.iterations());
    state.counters["MB"] = hostileBytes.size() / 1048576.0;
    state.counters["hostile_ms"] = hostileSeconds / n * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["prose_ms"] = proseSeconds / n * 1e3;
    state.counters["x_prose"] = hostileSeconds / proseSeconds;
    state.counters["lines"] = hostileLines;
    state.SetLabel("x_prose = hostile / prose of the same size, goal <= 2; worst_ms <= 30000");
}

void BM_LayoutStackedMarks1MB(benchmark::State &state)
{
    hostileCase(state, stackedMarks(1024 * 1024));
}

void BM_LayoutRandomBytes10MB(benchmark::State &state)
{
    hostileCase(state, randomBytes(10 * 1024 * 1024));
}

} // namespace

BENCHMARK(BM_LayoutText)
        ->ArgNames({"w", "h"})
        ->Args({1922, 1082})
        ->Args({1026, 770})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
BENCHMARK(BM_LayoutStackedMarks1MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutRandomBytes10MB)->Unit(benchmark::kMillisecond)->Iterations(1);
