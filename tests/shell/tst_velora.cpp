// The real program on the real window system: a private Xvfb server, the velora executable
// started on a queue file, driven with synthetic input through xdotool.
#include "queuelayout.h"
#include "rvsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
// The queue window on that screen.
constexpr QRect queueWindow(QueueLayout::windowOrigin(QSize(screenWidth, screenHeight)),
                            QueueLayout::windowSize);

// The middle of a queue-window button, in screen coordinates.
QPoint buttonCentre(const char *name)
{
    return queueWindow.topLeft() + QueueLayout::place(name).rect.center();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestVelora : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void promptAndQuit();

private:
    QString xdotool(const QStringList &arguments, int timeoutMs = 5000);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);
    QList<QRect> visibleWindows();
    void click(const QPoint &at);
    void key(const QString &keys);

    QTemporaryDir serverDir;
    QProcess server;
    QString display;
    QString xdotoolPath;
    QProcessEnvironment xEnvironment;
};

void TestVelora::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    xdotoolPath = QStandardPaths::findExecutable("xdotool");
    if (xvfb.isEmpty() || xdotoolPath.isEmpty())
        QSKIP("Xvfb and xdotool are needed (make deps installs them)");

    // The server picks a free display number itself and writes it to descriptor 3.
    QVERIFY(serverDir.isValid());
    const QString numberFile = serverDir.path() + "/display";
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start("sh", {"-c", QString("exec \"%1\" -displayfd 3 -screen 0 %2x%3x24 -nolisten tcp "
                                      "3>\"%4\"")
                                      .arg(xvfb)
                                      .arg(screenWidth)
                                      .arg(screenHeight)
                                      .arg(numberFile)});
    QVERIFY(server.waitForStarted());
    const bool started = waitFor(
            [&] {
                QFile file(numberFile);
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                const QByteArray number = file.readAll();
                if (!number.endsWith('\n'))
                    return false;
                display = ":" + QString::fromLatin1(number.trimmed());
                return true;
            },
            10000);
    QVERIFY2(started, "Xvfb did not start");

    xEnvironment = QProcessEnvironment::systemEnvironment();
    xEnvironment.insert("DISPLAY", display);
    xEnvironment.insert("QT_QPA_PLATFORM", "xcb");
    xEnvironment.remove("XAUTHORITY");
}

void TestVelora::cleanupTestCase()
{
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(2000);
    }
}

QString TestVelora::xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(xEnvironment);
    process.start(xdotoolPath, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool TestVelora::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// Geometry of every mapped window of the program.
QList<QRect> TestVelora::visibleWindows()
{
    QList<QRect> rects;
    const QStringList ids = xdotool({"search", "--onlyvisible", "--class", "velora"})
                                    .split('\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QString out = xdotool({"getwindowgeometry", "--shell", id});
        QHash<QString, int> values;
        for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList pair = line.split('=');
            if (pair.size() == 2)
                values.insert(pair[0], pair[1].toInt());
        }
        rects.append(QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]));
    }
    return rects;
}

void TestVelora::click(const QPoint &at)
{
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    xdotool({"click", "1"});
    QTest::qWait(300);
}

void TestVelora::key(const QString &keys)
{
    xdotool({"key", "--delay", "60", keys});
    QTest::qWait(200);
}

void TestVelora::promptAndQuit()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QByteArray script;
    for (int i = 1; i <= 60; ++i)
        script += "*Line " + QByteArray::number(i) + " of the evening's remarks. More follows.\n";
    writeFile(work.path() + "/talks/remarks.txt", script);
    writeFile(work.path() + "/talks/thanks.txt", "*Thank you all for coming.\n");
    writeFile(
            work.path() + "/evening.rvl",
            (work.path() + "/talks/remarks.txt\n" + work.path() + "/talks/thanks.txt\n").toUtf8());
    QDir(work.path()).mkdir("data");
    // The agreement was accepted at an earlier start; settings live in the test's own home.
    writeFile(
            QStringLiteral("%1/config/%2/%3.conf")
                    .arg(work.path(), RvSettings::organisationDomain(), RvSettings::productName()),
            "[License]\nAccept=true\n");

    QProcessEnvironment environment = xEnvironment;
    environment.insert("HOME", work.path());
    environment.insert("XDG_CONFIG_HOME", work.path() + "/config");
    QProcess velora;
    velora.setProcessEnvironment(environment);
    velora.setWorkingDirectory(work.path());
    velora.start(VELORA_EXECUTABLE, {"evening.rvl"});
    QVERIFY(velora.waitForStarted());
    // A failed check must not leave the program running.
    const auto stop = qScopeGuard([&] {
        if (velora.state() != QProcess::NotRunning) {
            velora.kill();
            velora.waitForFinished(5000);
        }
    });

    QVERIFY2(waitFor([&] { return visibleWindows().contains(queueWindow); }, 15000),
             "the queue window did not appear");

    // The splash covers the middle of the screen until it is clicked.
    // (A click that comes before the popup has taken the pointer is lost: click again.)
    bool splashGone = false;
    for (int attempt = 0; attempt < 10 && !splashGone; ++attempt) {
        click(QPoint(screenWidth / 2, screenHeight / 2));
        splashGone = waitFor([&] { return visibleWindows() == QList<QRect>{queueWindow}; }, 1000);
    }
    QVERIFY2(splashGone, "the splash window did not go");

    // Prompt: the view covers the whole screen.
    auto prompting = [&] {
        for (const QRect &r : visibleWindows()) {
            if (r.width() >= screenWidth && r.height() >= screenHeight)
                return true;
        }
        return false;
    };
    click(buttonCentre("ui_prompt"));
    QVERIFY2(waitFor(prompting, 10000), "prompting did not start");

    key("space");
    QTest::qWait(500);
    key("Down");
    key("Down");
    key("Down");
    QTest::qWait(500);
    key("Right");
    key("ctrl+Left");
    key("ctrl+Left");
    key("Up");
    key("space");
    key("Escape");
    QVERIFY(prompting()); // the first Escape only pauses
    key("Escape");
    QVERIFY2(waitFor([&] { return !prompting(); }, 5000), "prompting did not end");
    QCOMPARE(velora.state(), QProcess::Running);

    // Quit.
    click(buttonCentre("ui_quit"));
    // (It may have ended already, while the click was being delivered.)
    if (velora.state() != QProcess::NotRunning)
        velora.waitForFinished(10000);
    QVERIFY2(velora.state() == QProcess::NotRunning, "the program did not end");
    const QByteArray errors = velora.readAllStandardError();
    QCOMPARE(velora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(velora.exitCode(), 0);
    QVERIFY2(!errors.contains("QThread"), errors.constData());
}

QTEST_GUILESS_MAIN(TestVelora)
#include "tst_velora.moc"
