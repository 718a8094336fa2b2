// The real prompting view, paused with its buttons shown or running: the paints that reach the
// window and the CPU the whole process takes meanwhile.
#include "benchscript.h"

#include "rvtextmapper.h"
#include "rvviewer.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// Counts the paint events delivered to the object it filters. It passes each event on to the base
// class, which returns false, so the widget still paints as usual. Paints sent to child widgets
// are not counted, because a filter sees only the events of the object it is installed on.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void BM_ScreenFrames(benchmark::State &state)
{
    const int speed = int(state.range(0));
    const bool run = state.range(1);
    QTemporaryDir dir;
    // The view reads the settings store: give it an empty one, so the defaults apply.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        // setPath affects only QSettings objects created afterwards, so both formats must be
        // redirected before the view is constructed.
        QSettings::setPath(format, QSettings::UserScope, dir.filePath(QStringLiteral("user")));
        QSettings::setPath(format, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    }
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    {
        // The inner scope closes the file, which writes out its buffer before the view reads it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the script");
            return;
        }
        for (const QString &line : BenchScript::prose(64 * 1024))
            file.write(line.toLatin1() + '\n');
    }
    for (auto _ : state) {
        RvViewer view;
        view.promptQueue({path}, 0); // paused, the buttons shown
        {
            RvStateLocker lock(view.mapper->stateLock);
            view.mapper->setSpeed(speed);
        }
        if (run) {
            view.showControls(false);
            view.mapper->startRunning();
        }
        {
            // Settle first: the first frames draw the lines of the page.
            QEventLoop loop;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
            loop.exec();
        }
        PaintCounter counter;
        view.installEventFilter(&counter);
        // Taken after the settling loop, so that start-up work stays out of the difference.
        const double cpu0 = BenchScript::processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        // The elapsed time is measured because the timer can fire late: 180 paints in 3.0 s give
        // 60 fps. CPU time covers all threads, so cpu_pct can pass 100.
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double cpu = BenchScript::processCpuSeconds() - cpu0;
        view.removeEventFilter(&counter);
        // Controls should be shown exactly when the text is not running. Equal values mean that
        // the view left the requested state, and the figures are dropped.
        if (view.controlsAreShown() == run) {
            state.SkipWithError("the view is not in the state measured");
            return;
        }
        view.donePrompting();
        state.counters["screen_fps"] = counter.paints / seconds;
        state.counters["cpu_pct"] = 100.0 * cpu / seconds;
        state.SetLabel("cpu_pct = 100 * process CPU seconds / wall seconds (goal on the real "
                       "program on X: <= 3 paused with buttons, <= 25 running at speed 25)");
        state.counters["w"] = view.promptWidth();
        state.counters["h"] = view.promptHeight();
    }
}

} // namespace

// The counters are assigned, not summed, so a single iteration of about 3.5 s of event loop
// supplies the whole result.
BENCHMARK(BM_ScreenFrames)
        ->ArgNames({"speed", "running"})
        ->Args({0, 1})
        ->Args({10, 1})
        ->Args({25, 1})
        ->Args({25, 0})
        ->Args({0, 0})
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
