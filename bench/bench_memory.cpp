// Peak memory of the real program prompting a 10 MB script: the velora executable on a
// private Xvfb screen of 1920 x 1080, started on the script and driven with xdotool to the
// prompting view, scrolling; its peak resident size is read from /proc.
#include "benchscript.h"
#include "queuelayout.h"
#include "rvsettings.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

qint64 statusBytes(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The three frame images of a 1922 x 1082 prompting area with the panel on, as the layout
// sizes them: page, miniature and information.
qint64 imageBytes()
{
    const int width = screenWidth + 2, height = screenHeight + 2;
    const int helper = int(width * 0.15);
    const int text = width - helper;
    const int mini = int(height * (double(helper) / text));
    return 4LL
           * (qint64(width) * height + qint64(helper) * mini + qint64(helper) * (height - mini));
}

void BM_PeakMemory10MB(benchmark::State &state)
{
    XSession x;
    QString error;
    if (!x.start(QSize(screenWidth, screenHeight), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QTemporaryDir work;
    const QString script = work.filePath(QStringLiteral("script.txt"));
    qint64 scriptBytes = 0;
    {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the script");
            return;
        }
        for (const QString &line : BenchScript::prose(10 * 1024 * 1024))
            scriptBytes += file.write(line.toLatin1() + '\n');
    }
    QDir(work.path()).mkpath(QStringLiteral("data"));
    // The agreement was accepted at an earlier start; settings live in the run's own home.
    const QString config = QStringLiteral("config/%1").arg(RvSettings::organisationDomain());
    QDir(work.path()).mkpath(config);
    {
        QFile conf(work.filePath(config + QLatin1Char('/') + RvSettings::productName()
                                 + QStringLiteral(".conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("[License]\nAccept=true\n");
    }
    QProcessEnvironment environment = x.environment();
    environment.insert(QStringLiteral("HOME"), work.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));

    const QRect queueWindow(QueueLayout::windowOrigin(QSize(screenWidth, screenHeight)),
                            QueueLayout::windowSize);
    for (auto _ : state) {
        QProcess velora;
        velora.setProcessEnvironment(environment);
        velora.setWorkingDirectory(work.path());
        velora.start(QStringLiteral(VELORA_EXECUTABLE), {script});
        if (!velora.waitForStarted()) {
            state.SkipWithError("velora did not start");
            return;
        }
        const qint64 pid = velora.processId();
        bool ok = waitFor([&] { return x.programWindows().contains(queueWindow); }, 20000);
        // The splash covers the middle of the screen until it is clicked.
        for (int attempt = 0; ok && attempt < 10; ++attempt) {
            x.click(QPoint(screenWidth / 2, screenHeight / 2));
            if (waitFor([&] { return x.programWindows() == QList<QRect>{queueWindow}; }, 1000))
                break;
        }
        const qint64 idle = statusBytes(pid, "VmRSS:");
        QElapsedTimer shown;
        shown.start();
        x.click(queueWindow.topLeft() + QueueLayout::place("ui_prompt").rect.center());
        ok = ok && waitFor([&] { return x.showsFullScreenWindow(); }, 120000);
        const double toView = shown.nsecsElapsed() / 1e9;
        // Scroll for a while, new lines entering, then read the peak.
        x.key(QStringLiteral("space"));
        for (int i = 0; i < 20; ++i)
            x.key(QStringLiteral("Right"));
        QThread::msleep(3000);
        const qint64 peak = statusBytes(pid, "VmHWM:");
        velora.kill();
        velora.waitForFinished(5000);
        if (!ok || peak <= 0) {
            state.SkipWithError("the program did not reach the prompting view");
            return;
        }
        const double mb = 1e6;
        const double goal = 6.0 * double(scriptBytes + imageBytes());
        state.counters["script_MB"] = scriptBytes / mb;
        state.counters["images_MB"] = imageBytes() / mb;
        state.counters["idle_MB"] = idle / mb;
        state.counters["peak_MB"] = peak / mb;
        state.counters["goal_MB"] = goal / mb;
        state.counters["x_goal"] = peak / goal;
        state.counters["to_view_s"] = toView;
    }
    state.SetLabel("x_goal = peak RSS of velora / (6 x (script + page, mini, info images)), "
                   "goal <= 1");
}

} // namespace

BENCHMARK(BM_PeakMemory10MB)->Iterations(1)->Unit(benchmark::kSecond);
