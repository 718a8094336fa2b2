// Peak memory while a 10 MB script is prompted. The probe runs in a child process of its
// own, so that what the other benchmarks allocated does not count.
#include "benchscript.h"

#include "rvlinefile.h"
#include "rvtextmapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace BenchMemory {

// Called by main in the child: prints "base peak fileBytes imageBytes layoutMs lines".
int probe(const QString &path)
{
    const auto m = BenchScript::mapper(1922, 1082, true, QStringList{QStringLiteral("x")});
    const qint64 base = BenchScript::residentBytes();
    QElapsedTimer timer;
    qint64 layoutMs = 0;
    {
        RvStateLocker lock(m->stateLock);
        readTextLines(path, &m->inputLines);
        timer.start();
        m->layoutText();
        layoutMs = timer.elapsed();
        m->setSpeed(25);
        m->toTop();
        m->renderFrame();
        m->startRunning();
    }
    m->show();
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    m->hide();
    const qint64 images =
            m->pageImage.sizeInBytes() + m->miniImage.sizeInBytes() + m->infoImage.sizeInBytes();
    std::printf("%lld %lld %lld %lld %lld %d\n", (long long)base,
                (long long)BenchScript::peakResidentBytes(), (long long)QFile(path).size(),
                (long long)images, (long long)layoutMs, m->lineCount);
    return 0;
}

} // namespace BenchMemory

namespace {

void BM_PeakMemory10MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the script");
            return;
        }
        for (const QString &line : BenchScript::prose(10 * 1024 * 1024))
            file.write(line.toLatin1() + '\n');
    }
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-probe"), path});
        child.waitForFinished(300000);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 6) {
            state.SkipWithError("memory probe failed");
            return;
        }
        const double mb = 1024.0 * 1024.0;
        const double base = f[0].toDouble(), peak = f[1].toDouble();
        const double file = f[2].toDouble(), images = f[3].toDouble();
        const double goal = 6 * file + images;
        state.counters["file_MB"] = file / mb;
        state.counters["base_MB"] = base / mb;
        state.counters["peak_MB"] = peak / mb;
        state.counters["goal_MB"] = goal / mb;
        state.counters["growth_x_goal"] = (peak - base) / goal;
        state.counters["layout_ms"] = f[4].toDouble();
        state.counters["lines"] = f[5].toDouble();
    }
}

} // namespace

BENCHMARK(BM_PeakMemory10MB)->Iterations(1)->Unit(benchmark::kSecond);
