// The real program on the real window system: a private Xvfb server, the velora executable
// started on a queue file, driven with synthetic input through xdotool. Every step is checked
// on the screen itself (grabbed with xwd) or in the settings file the program writes.
#include "queuelayout.h"
#include "rvnamedimages.h"
#include "rvsettings.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
// The queue window on that screen.
constexpr QRect queueWindow(QueueLayout::windowOrigin(QSize(screenWidth, screenHeight)),
                            QueueLayout::windowSize);
// Where the prompted text runs: right of the prompt-helper panel and the cue arrow, above the
// pause bar, clear of the progress marker at the far edge.
constexpr QRect textBand(220, 0, 900, screenHeight - 100);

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

// A screen dump in xwd's format, as the server sends it: a ZPixmap of 32-bit pixels.
QImage fromXwd(const QByteArray &dump)
{
    if (dump.size() < 100)
        return QImage();
    const auto field = [&](int i) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(dump.constData()) + 4 * i);
    };
    const quint32 headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const quint32 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const quint32 colours = field(19);
    const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || byteOrder != 0 || field(14) != 0xff0000
        || offset + qint64(bytesPerLine) * height > dump.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y)
        memcpy(image.scanLine(int(y)), dump.constData() + offset + qint64(y) * bytesPerLine,
               width * 4);
    return image;
}

// Whether the picture stands at 1:1 anywhere within the area of the screen. Its outermost
// rows and columns are not looked at: the view reaches one pixel beyond the screen's edges.
bool showsPicture(const QImage &screen, const QImage &picture, const QRect &area)
{
    const QImage wanted = picture.copy(picture.rect().adjusted(1, 1, -1, -1))
                                  .convertToFormat(QImage::Format_RGB32);
    const QRect within = area & screen.rect();
    for (int y = within.top(); y + wanted.height() <= within.bottom() + 1; ++y) {
        for (int x = within.left(); x + wanted.width() <= within.right() + 1; ++x) {
            bool same = true;
            for (int row = 0; row < wanted.height() && same; ++row) {
                const auto *a = reinterpret_cast<const QRgb *>(screen.constScanLine(y + row)) + x;
                const auto *b = reinterpret_cast<const QRgb *>(wanted.constScanLine(row));
                same = memcmp(a, b, size_t(wanted.width()) * 4) == 0;
            }
            if (same)
                return true;
        }
    }
    return false;
}

// For each row of the text band, how many of its pixels are lit.
QList<int> rowProfile(const QImage &screen)
{
    QList<int> profile;
    for (int y = textBand.top(); y <= textBand.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        int lit = 0;
        for (int x = textBand.left(); x <= textBand.right(); ++x)
            lit += qGray(line[x]) > 127;
        profile.append(lit);
    }
    return profile;
}

// How far the text moved up between two screens (negative: down), found as the shift that best
// lines up their row profiles; nothing when the band holds no text to follow.
std::optional<int> textShift(const QImage &before, const QImage &after)
{
    const QList<int> a = rowProfile(before), b = rowProfile(after);
    const int rows = int(a.size());
    std::optional<int> best;
    double bestCost = 0;
    // At least 150 rows must overlap, so that a few rows cannot line up by chance.
    for (int shift = 150 - rows; shift <= rows - 150; ++shift) {
        qint64 cost = 0, lit = 0;
        int overlap = 0;
        for (int y = qMax(0, shift); y < qMin(rows, rows + shift); ++y) {
            cost += qAbs(a[y] - b[y - shift]);
            lit += a[y];
            ++overlap;
        }
        if (lit == 0)
            continue;
        const double mean = double(cost) / overlap;
        if (!best || mean < bestCost) {
            best = shift;
            bestCost = mean;
        }
    }
    return best;
}

bool sameText(const QImage &a, const QImage &b)
{
    return a.copy(textBand) == b.copy(textBand);
}

} // namespace

class TestVelora : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void promptAndQuit();

private:
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);
    QImage grabScreen();
    // Waits until the text stands still: two grabs in a row show the same text.
    QImage settledScreen();

    XSession x;
    QString xwdPath;
};

void TestVelora::initTestCase()
{
    // No skipping: a run without the tools would pass without testing anything. Where they
    // cannot be installed, `ctest -LE e2e` leaves this test out.
    xwdPath = QStandardPaths::findExecutable("xwd");
    QVERIFY2(!xwdPath.isEmpty(), "xwd is needed (make deps installs it)");
    QString error;
    QVERIFY2(x.start(QSize(screenWidth, screenHeight), &error), qPrintable(error));
}

bool TestVelora::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

QImage TestVelora::grabScreen()
{
    QProcess xwd;
    xwd.setProcessEnvironment(x.environment());
    xwd.start(xwdPath, {"-root", "-silent"});
    if (!xwd.waitForFinished(10000)) {
        xwd.kill();
        xwd.waitForFinished();
        return QImage();
    }
    return fromXwd(xwd.readAllStandardOutput());
}

QImage TestVelora::settledScreen()
{
    QImage previous = grabScreen();
    QImage current;
    waitFor(
            [&] {
                current = grabScreen();
                const bool settled = sameText(previous, current);
                previous = current;
                return settled;
            },
            10000);
    return current;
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
    const QString settingsFile =
            QStringLiteral("%1/config/%2/%3.conf")
                    .arg(work.path(), RvSettings::organisationDomain(), RvSettings::productName());
    writeFile(settingsFile, "[License]\nAccept=true\n");
    const auto storedHorizontalMirror = [&] {
        return QSettings(settingsFile, QSettings::IniFormat)
                .value(QLatin1String(RvSettings::HorizontalMirror).mid(1))
                .toString();
    };

    QProcessEnvironment environment = x.environment();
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

    QVERIFY2(waitFor([&] { return x.programWindows().contains(queueWindow); }, 15000),
             "the queue window did not appear");

    // The splash covers the middle of the screen until it is clicked.
    // (A click that comes before the splash is mapped is lost: click again.)
    bool splashGone = false;
    for (int attempt = 0; attempt < 10 && !splashGone; ++attempt) {
        x.click(QPoint(screenWidth / 2, screenHeight / 2));
        splashGone = waitFor([&] { return x.programWindows() == QList<QRect>{queueWindow}; }, 1000);
    }
    QVERIFY2(splashGone, "the splash window did not go");

    // Prompt: the view covers the whole screen, paused at the top of the first script with
    // the pause bar along the bottom (no previous script for the first one).
    const QRect barArea(0, screenHeight - 120, screenWidth, 120);
    const auto barShows = [&](const char *picture) {
        return showsPicture(grabScreen(), findImage(QLatin1String(picture)), barArea);
    };
    x.click(buttonCentre("ui_prompt"));
    QVERIFY2(waitFor([&] { return x.showsFullScreenWindow(); }, 10000), "prompting did not start");
    QVERIFY2(waitFor([&] { return barShows("ui_menu"); }, 10000), "the pause bar did not show");
    const QImage top = settledScreen();
    for (const char *picture : {"ui_menu", "ui_top_script", "ui_bottom_script", "ui_next_script"})
        QVERIFY2(showsPicture(top, findImage(QLatin1String(picture)), barArea), picture);
    QVERIFY(!showsPicture(top, findImage(QStringLiteral("ui_prev_script")), barArea));
    QVERIFY2(textShift(top, top) == 0, "no text on the screen");

    // Ctrl+= steps one line on and puts the bar away; Ctrl+- steps back to the very start.
    x.key("ctrl+equal");
    QVERIFY2(waitFor([&] { return textShift(top, grabScreen()) > 0; }, 5000),
             "Ctrl+= did not move the text up");
    const QImage lineOn = settledScreen();
    QVERIFY(!showsPicture(lineOn, findImage(QStringLiteral("ui_menu")), barArea));
    x.key("ctrl+minus");
    QVERIFY2(waitFor([&] { return sameText(top, grabScreen()); }, 5000),
             "Ctrl+- did not go back to the top");

    // The arrow keys jump from cue mark to cue mark: every line starts with one.
    x.key("Right");
    QVERIFY2(waitFor([&] { return textShift(top, grabScreen()) > 0; }, 5000),
             "Right did not jump to the next cue");
    x.key("Left");
    QVERIFY2(waitFor([&] { return sameText(top, grabScreen()); }, 5000),
             "Left did not jump back to the first cue");

    // Down runs the text forwards, and it keeps moving.
    x.key("Down");
    QImage running = grabScreen();
    for (int move = 0; move < 3; ++move) {
        QImage next;
        QVERIFY2(waitFor(
                         [&] {
                             next = grabScreen();
                             return textShift(running, next) > 0;
                         },
                         10000),
                 "Down did not run the text forwards");
        running = next;
    }

    // Space pauses it: the text stands still from then on.
    x.key("space");
    const QImage paused = settledScreen();
    for (int look = 0; look < 5; ++look)
        QVERIFY2(sameText(paused, grabScreen()), "the text moved while paused");

    // Ctrl+Left mirrors the screen left to right and stores it; again, and it is as it was.
    x.key("ctrl+Left");
    QVERIFY2(waitFor([&] { return storedHorizontalMirror() == "true"; }, 5000),
             "the horizontal mirror was not stored");
    QVERIFY2(waitFor([&] { return !sameText(paused, grabScreen()); }, 5000),
             "the screen was not mirrored");
    x.key("ctrl+Left");
    QVERIFY2(waitFor([&] { return storedHorizontalMirror() == "false"; }, 5000),
             "the horizontal mirror was not stored");
    QVERIFY2(waitFor([&] { return sameText(paused, grabScreen()); }, 5000),
             "the mirror did not go back");

    // The first Escape brings the pause bar back; the second ends prompting.
    x.key("Escape");
    QVERIFY2(waitFor([&] { return barShows("ui_menu"); }, 5000), "Escape did not show the bar");
    QVERIFY(x.showsFullScreenWindow());
    x.key("Escape");
    QVERIFY2(waitFor([&] { return !x.showsFullScreenWindow(); }, 5000), "prompting did not end");
    QVERIFY(x.programWindows().contains(queueWindow));
    QCOMPARE(velora.state(), QProcess::Running);

    // Quit.
    x.click(buttonCentre("ui_quit"));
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
