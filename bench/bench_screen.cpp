// Frames that reach the screen: the real prompting view, running, counting its paints.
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
    QTemporaryDir dir;
    // The view reads the settings store: give it an empty one, so the defaults apply.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, dir.filePath(QStringLiteral("user")));
        QSettings::setPath(format, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    }
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    {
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
        view.promptQueue({path}, 0);
        view.showControls(false);
        {
            RvStateLocker lock(view.mapper->stateLock);
            view.mapper->setSpeed(speed);
            view.mapper->startRunning();
        }
        PaintCounter counter;
        view.installEventFilter(&counter);
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = wall.nsecsElapsed() / 1e9;
        view.removeEventFilter(&counter);
        view.donePrompting();
        state.counters["screen_fps"] = counter.paints / seconds;
        state.counters["w"] = view.promptWidth();
        state.counters["h"] = view.promptHeight();
    }
}

} // namespace

BENCHMARK(BM_ScreenFrames)
        ->ArgName("speed")
        ->Arg(0)
        ->Arg(10)
        ->Arg(25)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
