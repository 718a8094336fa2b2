// Peak memory of the real program prompting a 10 MB script: the velora executable on a
// private Xvfb screen of 1920 x 1080, started on the script and driven with xdotool to the
// prompting view, scrolling; its peak resident size is read from /proc.
#include "benchscript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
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

class XSession
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotoolPath = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotoolPath.isEmpty() || !dir.isValid())
            return false;
        const QString numberFile = dir.filePath(QStringLiteral("display"));
        server.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("exec \"%1\" -displayfd 3 -screen 0 %2x%3x24 -nolisten tcp "
                                     "3>\"%4\" 2>/dev/null")
                              .arg(xvfb)
                              .arg(screenWidth)
                              .arg(screenHeight)
                              .arg(numberFile)});
        if (!server.waitForStarted())
            return false;
        QString display;
        const bool up = waitFor(
                [&] {
                    QFile file(numberFile);
                    if (!file.open(QIODevice::ReadOnly))
                        return false;
                    const QByteArray number = file.readAll();
                    display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
                    return number.endsWith('\n');
                },
                10000);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("XAUTHORITY"));
        return up;
    }

    ~XSession()
    {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(2000);
    }

    QString xdotool(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(xdotoolPath, arguments);
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    // Width and height of every mapped window of the program.
    QList<QSize> windows()
    {
        QList<QSize> sizes;
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--class"), QStringLiteral("velora")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            int w = 0, h = 0;
            const QString out =
                    xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
            for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line.startsWith(QLatin1String("WIDTH=")))
                    w = line.mid(6).toInt();
                if (line.startsWith(QLatin1String("HEIGHT=")))
                    h = line.mid(7).toInt();
            }
            sizes.append(QSize(w, h));
        }
        return sizes;
    }

    void click(int x, int y)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }

    QTemporaryDir dir;
    QProcess server;
    QString xdotoolPath;
    QProcessEnvironment environment;
};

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
    if (!x.start()) {
        state.SkipWithError("Xvfb and xdotool are needed (make deps installs them)");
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
    QDir(work.path()).mkpath(QStringLiteral("config/velora.app"));
    {
        QFile conf(work.filePath(QStringLiteral("config/velora.app/Velora.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("[License]\nAccept=true\n");
    }
    QProcessEnvironment environment = x.environment;
    environment.insert(QStringLiteral("HOME"), work.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));

    const int windowX = screenWidth / 2 - 253;
    const int windowY = screenHeight / 2 - 202;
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
        const QSize queueWindow(507, 405);
        bool ok = waitFor([&] { return x.windows().contains(queueWindow); }, 20000);
        // The splash covers the middle of the screen until it is clicked.
        for (int attempt = 0; ok && attempt < 10; ++attempt) {
            x.click(screenWidth / 2, screenHeight / 2);
            if (waitFor([&] { return x.windows() == QList<QSize>{queueWindow}; }, 1000))
                break;
        }
        const qint64 idle = statusBytes(pid, "VmRSS:");
        const auto prompting = [&] {
            for (const QSize &s : x.windows()) {
                if (s.width() >= screenWidth && s.height() >= screenHeight)
                    return true;
            }
            return false;
        };
        QElapsedTimer shown;
        shown.start();
        x.click(windowX + 11 + 29, windowY + 11 + 22);
        ok = ok && waitFor(prompting, 120000);
        const double toView = shown.nsecsElapsed() / 1e9;
        // Scroll for a while, new lines entering, then read the peak.
        x.xdotool({QStringLiteral("key"), QStringLiteral("space")});
        for (int i = 0; i < 20; ++i)
            x.xdotool({QStringLiteral("key"), QStringLiteral("Right")});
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
