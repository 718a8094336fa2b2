// Soak test: scripts prompted for a bounded time (VELORA_SOAK_SECONDS, 20 by default) while
// random operator input arrives on the GUI thread with the worker running: keys, wheel,
// mouse presses, mirror and colour changes, other scripts, ending and starting prompting
// again. The input follows from a seed it prints; VELORA_SOAK_SEED sets it. A watchdog thread
// fails the run at once if the GUI thread or the frames stall for more than a second, which is
// what a deadlock or a runaway render looks like on stage.
#include "rvtextmapper.h"
#include "rvviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Fails the process if the GUI thread stops turning, or no frame arrives while prompting.
class Watchdog
{
public:
    explicit Watchdog(qint64 limitMs)
        : m_limit(limitMs)
    {
        m_guiBeat = m_frameBeat = nowMs();
        m_thread = std::thread([this] { watch(); });
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    void guiAlive() { m_guiBeat = nowMs(); }
    void frameArrived() { m_frameBeat = nowMs(); }
    // While not prompting (between ending and starting again) no frames are expected.
    void setPrompting(bool on)
    {
        m_frameBeat = nowMs();
        m_prompting = on;
    }
    qint64 worstGuiGap() const { return m_worstGui; }
    qint64 worstFrameGap() const { return m_worstFrame; }

private:
    void watch()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const qint64 now = nowMs();
            const qint64 gui = now - m_guiBeat;
            const qint64 frame = m_prompting ? now - m_frameBeat : 0;
            m_worstGui = qMax(m_worstGui.load(), gui);
            m_worstFrame = qMax(m_worstFrame.load(), frame);
            if (gui > m_limit || frame > m_limit) {
                std::fprintf(stderr,
                             "watchdog: stall, GUI thread quiet for %lld ms, no frame "
                             "for %lld ms\n",
                             (long long)gui, (long long)frame);
                std::abort();
            }
        }
    }

    const qint64 m_limit;
    std::atomic<qint64> m_guiBeat{0};
    std::atomic<qint64> m_frameBeat{0};
    std::atomic<qint64> m_worstGui{0};
    std::atomic<qint64> m_worstFrame{0};
    std::atomic<bool> m_prompting{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QString writeScript(const QTemporaryDir &dir, const QString &name, int paragraphs)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int i = 0; i < paragraphs; ++i) {
        file.write("*Paragraph " + QByteArray::number(i)
                   + ": good evening. Tonight we look at the week's news, the weather, and "
                     "a remarkable story from the harbour! Who would have thought it?\n\n");
    }
    return path;
}

} // namespace

class tst_Soak : public QObject
{
    Q_OBJECT

private slots:
    void randomOperatorInput();

private:
    void act(RvViewer &view, QRandomGenerator &random, const QStringList &queue,
             Watchdog &watchdog);
    int m_actions = 0;
    int m_restarts = 0;
};

void tst_Soak::act(RvViewer &view, QRandomGenerator &random, const QStringList &queue,
                   Watchdog &watchdog)
{
    ++m_actions;
    if (!view.isVisible()) {
        // Prompting was ended (Escape twice, or the menu button): start it again.
        ++m_restarts;
        watchdog.setPrompting(true);
        view.promptQueue(queue, int(random.bounded(queue.size() + 1)) - 1);
        return;
    }
    const QPoint at(int(random.bounded(view.width())), int(random.bounded(view.height())));
    const int choice = int(random.bounded(100));
    if (choice < 45) {
        static const int keys[] = {Qt::Key_Space,    Qt::Key_Up,   Qt::Key_Down,  Qt::Key_PageUp,
                                   Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right, Qt::Key_Minus,
                                   Qt::Key_Equal,    Qt::Key_S,    Qt::Key_L,     Qt::Key_A,
                                   Qt::Key_Return};
        const int key = keys[random.bounded(int(std::size(keys)))];
        const bool ctrl = random.bounded(3) == 0;
        QTest::keyClick(&view, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    } else if (choice < 48) {
        // Ending: Escape pauses and shows the buttons, a second Escape ends prompting.
        watchdog.setPrompting(false);
        QTest::keyClick(&view, Qt::Key_Escape);
        QTest::keyClick(&view, Qt::Key_Escape);
        watchdog.setPrompting(view.isVisible());
    } else if (choice < 65) {
        const int delta = int(random.bounded(5)) * 60 - 120;
        QWheelEvent wheel(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
    } else if (choice < 80) {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton,
                                                  Qt::MiddleButton};
        QTest::mousePress(&view, buttons[random.bounded(3)], Qt::NoModifier, at);
    } else if (choice < 85) {
        view.setMirror(random.bounded(2), random.bounded(2));
    } else if (choice < 92) {
        const QColor colour = QColor::fromRgb(random.generate() | 0xff000000u);
        switch (random.bounded(3)) {
        case 0:
            view.setFontColor(colour);
            break;
        case 1:
            view.setBGColor(colour);
            break;
        default:
            view.setCueColor(colour);
        }
    } else if (choice < 97) {
        if (random.bounded(2))
            view.nextScript();
        else
            view.prevScript();
    } else {
        // Hide and show: end prompting and start it again on another script.
        watchdog.setPrompting(false);
        view.donePrompting();
        ++m_restarts;
        watchdog.setPrompting(true);
        view.promptQueue(queue, int(random.bounded(queue.size())));
    }
}

void tst_Soak::randomOperatorInput()
{
    const int seconds = qEnvironmentVariableIsSet("VELORA_SOAK_SECONDS")
                                ? qEnvironmentVariableIntValue("VELORA_SOAK_SECONDS")
                                : 20;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList queue{writeScript(dir, QStringLiteral("long.txt"), 60),
                            writeScript(dir, QStringLiteral("short.txt"), 2),
                            writeScript(dir, QStringLiteral("middle.txt"), 12)};
    QVERIFY(!queue.contains(QString()));

    RvViewer view;
    int frames = 0;
    Watchdog watchdog(1000);
    connect(view.mapper, &RvTextMapper::textReady, this, [&] {
        ++frames;
        watchdog.frameArrived();
    });
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&] { watchdog.guiAlive(); });
    heartbeat.start(10);

    // The input sequence follows from the seed: VELORA_SOAK_SEED repeats a run's sequence.
    bool seeded = false;
    const quint32 givenSeed = qEnvironmentVariable("VELORA_SOAK_SEED").toUInt(&seeded);
    const quint32 seed = seeded ? givenSeed : quint32(nowMs());
    qInfo("soak: %d s, seed %u (VELORA_SOAK_SEED=%u repeats it)", seconds, seed, seed);
    QRandomGenerator random(seed);
    watchdog.setPrompting(true);
    view.promptQueue(queue, 0);
    QVERIFY(view.isVisible());
    {
        // Running from the top, so that the worker moves the text from the start.
        QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
    }

    QTimer input;
    connect(&input, &QTimer::timeout, this, [&] {
        act(view, random, queue, watchdog);
        input.setInterval(int(random.bounded(2, 25)));
    });
    input.start(5);
    QElapsedTimer soak;
    soak.start();
    while (soak.elapsed() < seconds * 1000)
        QTest::qWait(50);
    input.stop();

    qInfo("soak: %d actions, %d restarts, %d frames, worst gaps: GUI %lld ms, frames %lld ms",
          m_actions, m_restarts, frames, (long long)watchdog.worstGuiGap(),
          (long long)watchdog.worstFrameGap());
    watchdog.setPrompting(false);
    view.donePrompting();
    QVERIFY(!view.isVisible());
    QVERIFY(!view.mapper->isWorkerRunning());
    QCOMPARE(view.scriptQueue(), queue);
    QVERIFY(frames > seconds * 5);
}

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
