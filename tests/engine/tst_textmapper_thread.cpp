#include "mapperfixture.h"
#include "rvtextmapper.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace MapperFixture;

namespace {

// Reads state while the worker may be running.
template<typename Read>
auto underLock(RvTextMapper *mapper, Read read)
{
    RvStateLocker locker(mapper->stateLock);
    return read();
}

} // namespace

class tst_TextMapperThread : public QObject
{
    Q_OBJECT

private slots:
    void showStartsAndHideStops();
    void hideWakesAWaitingWorker();
    void pausedWorkerKeepsRendering();
    void workerMovesTheText();
    void passesArePaced_data();
    void passesArePaced();
    void workerStopsAtTheEnd();
    void guiOperationsInterleaveWithTheWorker();
    void minimizingKeepsTheWorker();
    void destroyingAShownMapperStopsTheWorker();
};

void tst_TextMapperThread::showStartsAndHideStops()
{
    auto mapper = twentyLines();
    mapper->toTop();
    QVERIFY(!mapper->isWorkerRunning());
    mapper->show();
    QVERIFY(mapper->isWorkerRunning());
    underLock(mapper.get(), [&] {
        mapper->setSpeed(25);
        mapper->startRunning();
    });
    mapper->show(); // already running: starts nothing new
    QVERIFY(mapper->isWorkerRunning());

    mapper->hide();
    QVERIFY(!mapper->isWorkerRunning());
    QVERIFY(mapper->running); // as the GUI thread left it
    RvStateLocker locker(mapper->stateLock);
    const int scrollY = mapper->scrollY, firstLine = mapper->firstLine;
    locker.unlock();
    // A worker still running would deliver frames at its pace (a few milliseconds apart);
    // the ones it announced before it stopped arrive first.
    QCoreApplication::processEvents();
    QSignalSpy frames(mapper.get(), &RvTextMapper::textReady);
    QVERIFY(!frames.wait(100));
    locker.relock();
    QCOMPARE(mapper->scrollY, scrollY);
    QCOMPARE(mapper->firstLine, firstLine);
    locker.unlock();

    mapper->show();
    QVERIFY(mapper->isWorkerRunning());
    QTRY_VERIFY(underLock(mapper.get(), [&] {
        return mapper->scrollY != scrollY || mapper->firstLine != firstLine;
    }));
    mapper->hide();
    QVERIFY(!mapper->isWorkerRunning());
}

void tst_TextMapperThread::hideWakesAWaitingWorker()
{
    // A pass of more than 16 seconds: hiding must not wait for it to end.
    auto mapper = twentyLines();
    QSignalSpy frames(mapper.get(), &RvTextMapper::textReady);
    mapper->show();
    // The worker is at work at the usual pace; then its passes grow long. The pass already due
    // comes at the old pace (unless the worker was just between two), then the long wait.
    QTRY_VERIFY(frames.count() >= 1);
    underLock(mapper.get(), [&] { mapper->tick = 1000000; });
    frames.wait(500);
    QElapsedTimer timer;
    timer.start();
    mapper->hide();
    QVERIFY(!mapper->isWorkerRunning());
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void tst_TextMapperThread::pausedWorkerKeepsRendering()
{
    auto mapper = twentyLines();
    mapper->toTop();
    mapper->setSpeed(10);
    QSignalSpy ready(mapper.get(), &RvTextMapper::textReady);
    mapper->show();
    QTRY_VERIFY(ready.count() >= 3);
    mapper->hide();
    QCOMPARE(mapper->scrollY, 150);
    QCOMPARE(mapper->firstLine, -2);
}

void tst_TextMapperThread::workerMovesTheText()
{
    auto mapper = twentyLines();
    mapper->toTop();
    mapper->setSpeed(25);
    mapper->startRunning();
    mapper->show();
    QTRY_VERIFY(underLock(mapper.get(), [&] { return mapper->firstLine > 0; }));
    mapper->hide();
    QVERIFY(mapper->clockStarted);
}

void tst_TextMapperThread::passesArePaced_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("passMs");
    QTest::newRow("speed 0") << 0 << 2100 / 60.0;
    QTest::newRow("speed 10") << 10 << 1100 / 60.0;
    QTest::newRow("speed 11") << 11 << 1001 / 60.0;
}

void tst_TextMapperThread::passesArePaced()
{
    // One pixel per pass: the text can never have moved further than the passes that fit in
    // the time (a late pass only makes it less).
    QFETCH(int, speed);
    QFETCH(double, passMs);
    auto mapper = twentyLines();
    mapper->toTop();
    mapper->setSpeed(speed);
    mapper->startRunning();
    const auto offset = [&] { return mapper->scrollY - mapper->firstLine * mapper->lineHeight; };
    const int start = offset();
    QElapsedTimer timer;
    timer.start();
    mapper->show();
    // Long enough for the bound to tell a pace from a faster one.
    QTRY_VERIFY(underLock(mapper.get(), [&] { return start - offset() >= 12; }));
    mapper->hide();
    const qint64 elapsed = timer.elapsed();
    const int moved = start - offset();
    QVERIFY2(moved <= elapsed / passMs + 2,
             qPrintable(QStringLiteral("%1 pixels in %2 ms").arg(moved).arg(elapsed)));
}

void tst_TextMapperThread::workerStopsAtTheEnd()
{
    auto mapper = twentyLines();
    QSignalSpy done(mapper.get(), &RvTextMapper::textDone);
    mapper->toBottom();
    mapper->setSpeed(25);
    mapper->startRunning();
    mapper->show();
    QTRY_COMPARE(done.count(), 1);
    mapper->hide();
    QVERIFY(!mapper->running);
    QCOMPARE(mapper->firstLine, 17);
    QCOMPARE(mapper->scrollY, 150);
}

void tst_TextMapperThread::guiOperationsInterleaveWithTheWorker()
{
    auto mapper = make(1026, 770);
    layout(mapper.get(), numberedLines(200), true);
    mapper->cueLines = {0, 20, 90, 150, 199};
    mapper->toTop();
    mapper->setSpeed(25);
    mapper->looping = true;
    mapper->startRunning();

    // A complete frame ends with the cue arrow over a freshly filled page: a frame caught
    // half-drawn lacks it.
    int frames = 0;
    int torn = 0;
    const auto checkFrame = [&] {
        RvStateLocker locker(mapper->stateLock);
        ++frames;
        if (mapper->pageImage.pixel(10, mapper->readingY + 25) != qRgb(0, 255, 0))
            ++torn;
    };
    connect(mapper.get(), &RvTextMapper::textReady, this, checkFrame);

    mapper->show();
    QRandomGenerator random(7);
    QElapsedTimer timer;
    timer.start();
    int operations = 0;
    // At least a second and 200 operations, however slow the machine (or a sanitizer) is.
    while (timer.elapsed() < 1000 || operations < 200) {
        {
            RvStateLocker locker(mapper->stateLock);
            switch (random.bounded(10)) {
            case 0:
                mapper->faster();
                break;
            case 1:
                mapper->slower();
                break;
            case 2:
                mapper->lineBack();
                break;
            case 3:
                mapper->lineForward();
                break;
            case 4:
                mapper->prevCue();
                break;
            case 5:
                mapper->nextCue();
                break;
            case 6:
                mapper->toTop();
                break;
            case 7:
                mapper->toBottom();
                break;
            case 8:
                mapper->setSpeed(random.bounded(26));
                break;
            default:
                mapper->running = !mapper->running;
                break;
            }
            if (mapper->pageImage.pixel(10, mapper->readingY + 25) != qRgb(0, 255, 0))
                ++torn;
        }
        ++operations;
        QCoreApplication::processEvents();
    }
    mapper->hide();
    QVERIFY(!mapper->isWorkerRunning());
    QVERIFY(frames > 0);
    QCOMPARE(torn, 0);
}

void tst_TextMapperThread::minimizingKeepsTheWorker()
{
    // The window system hides a minimized window, but prompting goes on in the view in front
    // of it: the text must keep moving. Only hiding the object stops the worker.
    auto mapper = twentyLines();
    mapper->toTop();
    mapper->setSpeed(25);
    mapper->startRunning();
    mapper->show();
    mapper->showMinimized();
    QTRY_VERIFY(mapper->isMinimized());
    QVERIFY(mapper->isWorkerRunning());
    const int firstLine = underLock(mapper.get(), [&] { return mapper->firstLine; });
    QTRY_VERIFY(underLock(mapper.get(), [&] { return mapper->firstLine != firstLine; }));

    mapper->showNormal();
    QTRY_VERIFY(!mapper->isMinimized());
    QVERIFY(mapper->isWorkerRunning());
    mapper->hide();
    QVERIFY(!mapper->isWorkerRunning());

    // Prompting ended while the window is minimized still stops the worker.
    mapper->showMinimized();
    QTRY_VERIFY(mapper->isMinimized());
    QVERIFY(mapper->isWorkerRunning());
    mapper->hide();
    QVERIFY(!mapper->isWorkerRunning());
}

void tst_TextMapperThread::destroyingAShownMapperStopsTheWorker()
{
    auto mapper = twentyLines();
    mapper->setSpeed(25);
    mapper->startRunning();
    QSignalSpy frames(mapper.get(), &RvTextMapper::textReady);
    mapper->show();
    QTRY_VERIFY(frames.count() >= 1); // the worker is at work
    mapper.reset(); // must not crash or hang
}

QTEST_MAIN(tst_TextMapperThread)
#include "tst_textmapper_thread.moc"
