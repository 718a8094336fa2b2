/*
 * Checks the prompter's text mapper: the sizes it lays out, how speed notches become pixel steps
 * and delays, and where jumps, line steps and running passes put the text. The tests call
 * runPass() themselves, with no worker running, so each pass can be counted and its movement
 * compared to the pixel. A line's position follows from scrollY, firstLine and the line height
 * together, so most placements are checked as baselines. Signals wait in the event queue, which is
 * why counts are read after processEvents(). The last tests cover that delivery, the state lock
 * and a mapper without any layout.
 */
#include "mapperfixture.h"
#include "rvframetext.h"
#include "rvtextmapper.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>

using namespace MapperFixture;

class tst_TextMapper : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void geometry_data();
    void geometry();
    void panelToggleBetweenScripts();
    void layoutStartsPausedAndKeepsPosition();

    void setSpeed_data();
    void setSpeed();
    void notches_data();
    void notches();
    void elapsedText_data();
    void elapsedText();

    void topAndBottomPlacement();
    void lineSteps();
    void cueJumps();
    void jumpsKeepRunning();
    void readingLine_data();
    void readingLine();
    void runToEnd_data();
    void runToEnd();
    void restartAtBottomMovesToTheEnd();
    void readingLineNearTop();
    void pausedPassRendersWithoutMoving();
    void recyclingKeepsBaselines();

    void signalsGoThroughTheEventQueue();
    void receiversRunOutsideTheLock();
    void operationsBeforeAnyLayout();
};

void tst_TextMapper::construction_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<int>("readingY");
    // The reading line starts 25 pixels above the middle: 770 / 2 = 385, less 25 is 360. An odd
    // height rounds down, 769 / 2 = 384, giving 359.
    QTest::newRow("even") << 770 << 385 << 360;
    QTest::newRow("odd") << 769 << 384 << 359;
}

void tst_TextMapper::construction()
{
    QFETCH(int, height);
    RvTextMapper mapper(1026, height);
    QCOMPARE(mapper.screenWidth, 1026);
    QCOMPARE(mapper.screenHeight, height);
    QTEST(mapper.scrollY, "scrollY");
    QTEST(mapper.readingY, "readingY");
    QCOMPARE(mapper.lineCount, 0);
    // Images and painters come with the first layout; until then a mapper has none, and drawing
    // code must cope with that.
    QVERIFY(mapper.pageImage.isNull() && mapper.miniImage.isNull() && mapper.infoImage.isNull());
    QVERIFY(!mapper.pagePainter.isActive());
    QVERIFY(!mapper.running && !mapper.looping && !mapper.clockStarted && !mapper.promptHelper);
    QCOMPARE(mapper.step, 0);
    QCOMPARE(mapper.tick, 0);
    QVERIFY(mapper.clock.isValid());
    QVERIFY(!mapper.isWorkerRunning());
    // Created without a parent, so the widget counts as a window.
    QVERIFY(mapper.isWindow());
}

void tst_TextMapper::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("helper");
    QTest::addColumn<int>("helperWidth");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("miniHeight");
    QTest::addColumn<int>("infoHeight");
    QTest::addColumn<int>("infoPoints");
    // The figures fit a panel of 15 percent of the width, rounded down: 1026 gives 153 and leaves
    // 873 for text. The small page keeps the proportions of the text area, 770 * 153 / 873 = 134,
    // and the info area takes the remaining 636.
    QTest::newRow("1026x770 panel on") << 1026 << 770 << true << 153 << 873 << 134 << 636 << 15;
    // Without the panel the text gets the full width, yet infoHeight is still the whole 770
    // because no small page is taken off it.
    QTest::newRow("1026x770 panel off") << 1026 << 770 << false << 0 << 1026 << 0 << 770 << 0;
    QTest::newRow("1282x1026 panel on") << 1282 << 1026 << true << 192 << 1090 << 180 << 846 << 19;
}

void tst_TextMapper::geometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, helper);
    QFETCH(int, helperWidth);
    QFETCH(int, miniHeight);
    QFETCH(int, infoHeight);
    QFETCH(int, infoPoints);
    auto mapper = make(width, height);
    layout(mapper.get(), {"a"}, helper);

    QCOMPARE(mapper->helperWidth, helperWidth);
    QTEST(mapper->textWidth, "textWidth");
    QCOMPARE(mapper->textHeight, height);
    QCOMPARE(mapper->miniHeight, miniHeight);
    QCOMPARE(mapper->infoWidth, helperWidth);
    QCOMPARE(mapper->infoHeight, infoHeight);
    // Text and panel share the screen without gap or overlap, whatever the rounding did.
    QCOMPARE(mapper->textWidth + mapper->helperWidth, width);
    QCOMPARE(mapper->screenWidth, width);
    QCOMPARE(mapper->screenHeight, height);

    QCOMPARE(mapper->pageImage.size(), QSize(width, height));
    QVERIFY(mapper->pagePainter.isActive());
    QCOMPARE(mapper->pagePainter.font(), mapper->promptFont);
    // Layout leaves the page painter unmirrored; applyMirror() has to follow it.
    QVERIFY(mapper->pagePainter.worldTransform().isIdentity());
    if (helper) {
        QCOMPARE(mapper->miniImage.size(), QSize(helperWidth, miniHeight));
        QCOMPARE(mapper->infoImage.size(), QSize(helperWidth, infoHeight));
        // One factor for both directions, 153 / 873 or about 0.175, so the small page shows the
        // text undistorted.
        const double ratio = double(helperWidth) / mapper->textWidth;
        QCOMPARE(mapper->miniPainter.worldTransform(), QTransform::fromScale(ratio, ratio));
        const QFont info = mapper->infoPainter.font();
        QCOMPARE(info.pointSize(), infoPoints);
        // QFont gives back the family that was asked for, so this holds on machines without that
        // font too.
        QCOMPARE(info.family(), QStringLiteral("Helvetica"));
        QCOMPARE(info.weight(), QFont::Bold);
        QVERIFY(!info.italic());
    } else {
        QVERIFY(mapper->miniImage.isNull());
        QVERIFY(mapper->infoImage.isNull());
        QVERIFY(!mapper->miniPainter.isActive() && !mapper->infoPainter.isActive());
    }
}

// The panel setting may change from one script to the next. Images from the previous layout must
// not linger when it goes off, and the same sizes must return when it comes on again.
void tst_TextMapper::panelToggleBetweenScripts()
{
    auto mapper = make(1026, 770);
    layout(mapper.get(), {"one"}, true);
    QCOMPARE(mapper->helperWidth, 153);
    layout(mapper.get(), {"two"}, false);
    QCOMPARE(mapper->helperWidth, 0);
    QCOMPARE(mapper->textWidth, 1026);
    QVERIFY(mapper->miniImage.isNull() && mapper->infoImage.isNull());
    mapper->renderFrame(); // draws nothing on the empty panel images
    layout(mapper.get(), {"three"}, true);
    QCOMPARE(mapper->helperWidth, 153);
    QCOMPARE(mapper->miniImage.size(), QSize(153, 134));
    QCOMPARE(mapper->infoImage.size(), QSize(153, 636));
    QCOMPARE(mapper->screenWidth, 1026);
}

// A new layout stops the run but keeps position, reading line, speed, looping and the mirror
// flags. The second script is shorter than the first and the position is still not adjusted, so a
// caller that wants the top must call toTop().
void tst_TextMapper::layoutStartsPausedAndKeepsPosition()
{
    auto mapper = twentyLines();
    mapper->toTop();
    mapper->setSpeed(12);
    mapper->startRunning();
    mapper->looping = true;
    mapper->applyMirror(false, true);
    mapper->setReadingLine(300);
    // Read after setReadingLine(), because that call changes readingY.
    const int scrollY = mapper->scrollY, firstLine = mapper->firstLine;
    const int readingY = mapper->readingY;

    layout(mapper.get(), numberedLines(5));
    QVERIFY(!mapper->running);
    QVERIFY(!mapper->clockStarted);
    QCOMPARE(mapper->scrollY, scrollY);
    QCOMPARE(mapper->firstLine, firstLine);
    QCOMPARE(mapper->readingY, readingY);
    // Speed 12 survives the layout: two pixels up per pass, with the shortest tick.
    QCOMPARE(mapper->step, -2);
    QCOMPARE(mapper->tick, 1);
    QVERIFY(mapper->looping);
    QVERIFY(mapper->vMirror);
    // The painters are bound afresh, so the mirroring must be applied again.
    QVERIFY(mapper->pagePainter.worldTransform().isIdentity());
}

void tst_TextMapper::setSpeed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tick");
    // Up to speed 10 the text moves one pixel per pass and the tick shrinks by 100 per notch: (11
    // - speed) * 100, so 0 gives 1100 and 10 gives 100. From 11 on the tick stays 1 and the step
    // grows, 10 - speed, so 25 gives -15. Negative steps move the text up.
    QTest::newRow("0") << 0 << -1 << 1100;
    QTest::newRow("1") << 1 << -1 << 1000;
    QTest::newRow("2") << 2 << -1 << 900;
    QTest::newRow("10") << 10 << -1 << 100;
    QTest::newRow("11") << 11 << -1 << 1;
    QTest::newRow("12") << 12 << -2 << 1;
    QTest::newRow("25") << 25 << -15 << 1;
    // setSpeed() does not limit its argument; keeping it within 0 to 25 is up to the caller.
    QTest::newRow("26 follows the formula") << 26 << -16 << 1;
    QTest::newRow("-1 follows the formula") << -1 << -1 << 1200;
}

void tst_TextMapper::setSpeed()
{
    QFETCH(int, speed);
    QFETCH(int, step);
    QFETCH(int, tick);
    RvTextMapper mapper(100, 100);
    mapper.running = true;
    mapper.setSpeed(speed);
    QCOMPARE(mapper.step, step);
    QCOMPARE(mapper.tick, tick);
    QVERIFY(mapper.running); // left as it was
    // The shown speed is worked out from step and tick, so this checks the way back. Outside 0 to
    // 25 the two need not agree.
    if (speed >= 0 && speed <= 25)
        QCOMPARE(speedText(step, tick), QStringLiteral("Speed: %1").arg(speed));
}

void tst_TextMapper::notches_data()
{
    // From (step, tick), press the notches ("f" faster, "s" slower) and expect (step, tick),
    // the running flag and the speed shown.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("endStep");
    QTest::addColumn<int>("endTick");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("shown");
    // Taking 100 off a tick of 100 leaves nothing, so the notch goes straight to two pixels per
    // pass, which is speed 12.
    QTest::newRow("10 faster skips 11") << -1 << 100 << "f" << -2 << 1 << true << "Speed: 12";
    QTest::newRow("12 slower is 11") << -2 << 1 << "s" << -1 << 1 << true << "Speed: 11";
    // Slowing down adds 100 to the tick of 1, giving 101 and not 100. The display must still show
    // 10.
    QTest::newRow("11 slower is 10") << -2 << 1 << "ss" << -1 << 101 << true << "Speed: 10";
    QTest::newRow("1 slower stops") << -1 << 1000 << "s" << 0 << 1100 << false << "Speed: 0";
    // Slowing past a stop turns the direction round: the first notch sets step 0 and tick 1100,
    // the second step 1 and tick 1000.
    QTest::newRow("stop, slower reverses") << -1 << 1000 << "ss" << 1 << 1000 << true << "Speed: 1";
    QTest::newRow("backward 1 faster stops")
            << -1 << 1000 << "ssf" << 0 << 1100 << false << "Speed: 0";
    QTest::newRow("0 slower stops") << -1 << 1100 << "s" << 0 << 1200 << false << "Speed: 0";
    // Here the stop has tick 1200, so reversing gives 1100, which is speed 0 running backward.
    QTest::newRow("backward at 0") << -1 << 1100 << "ss" << 1 << 1100 << true << "Speed: 0";
    // At 15 pixels either way a further notch changes nothing but still sets the text running.
    QTest::newRow("fastest forward") << -15 << 1 << "f" << -15 << 1 << true << "Speed: 25";
    QTest::newRow("fastest backward") << 15 << 1 << "s" << 15 << 1 << true << "Speed: 25";
    // From step 0 and tick 0 a notch starts at speed 11, since there is no delay left to shorten.
    QTest::newRow("restart command") << 0 << 0 << "f" << -1 << 1 << true << "Speed: 11";
    QTest::newRow("stop, faster goes forward")
            << 0 << 1100 << "f" << -1 << 1000 << true << "Speed: 1";
    QTest::newRow("backward speeds up") << 1 << 100 << "s" << 2 << 1 << true << "Speed: 12";
    QTest::newRow("backward slows down") << 3 << 1 << "ff" << 1 << 1 << true << "Speed: 11";
    // Ten notches bring the tick from 1100 to 100, the eleventh skips to step -2, and thirteen
    // more reach -15: 24 in all.
    QTest::newRow("forward 0 to 25")
            << -1 << 1100 << QString(24, 'f') << -15 << 1 << true << "Speed: 25";
}

void tst_TextMapper::notches()
{
    QFETCH(int, step);
    QFETCH(int, tick);
    QFETCH(QString, presses);
    QFETCH(bool, running);
    auto mapper = twentyLines();
    mapper->step = step;
    mapper->tick = tick;
    // Starts as the opposite of what is expected, so the notches themselves must set the flag.
    mapper->running = !running;
    for (const QChar press : presses) {
        if (press == 'f')
            mapper->faster();
        else
            mapper->slower();
    }
    QTEST(mapper->step, "endStep");
    QTEST(mapper->tick, "endTick");
    QCOMPARE(mapper->running, running);
    if (running)
        QVERIFY(mapper->clockStarted);
    QTEST(speedText(mapper->step, mapper->tick), "shown");
}

void tst_TextMapper::elapsedText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "00:00";
    QTest::newRow("59 999 ms") << qint64(59999) << "00:59";
    QTest::newRow("one minute") << qint64(60000) << "01:00";
    // Minutes are not carried into hours: 4503 seconds are 75 * 60 + 3. Part seconds are dropped,
    // as the 59 999 ms row shows.
    QTest::newRow("75:03") << qint64(4503000) << "75:03";
    QTest::newRow("two hours") << qint64(7200000) << "120:00";
}

void tst_TextMapper::elapsedText()
{
    QFETCH(qint64, ms);
    QTEST(::elapsedText(ms), "text");
}

void tst_TextMapper::topAndBottomPlacement()
{
    auto mapper = twentyLines();
    QCOMPARE(mapper->readingY, 360);
    mapper->toTop();
    QCOMPARE(mapper->scrollY, 150);
    QCOMPARE(mapper->firstLine, -2);
    QCOMPARE(baselineOf(*mapper, 0), 450);
    mapper->toBottom();
    QCOMPARE(mapper->scrollY, 150);
    QCOMPARE(mapper->firstLine, 17);
    QCOMPARE(baselineOf(*mapper, 19), 450);
}

// A line step stops a run and moves the text by one line height. Two steps past either end are
// allowed; a further one leaves the text where it is and sends textDone().
void tst_TextMapper::lineSteps()
{
    auto mapper = twentyLines();
    QSignalSpy done(mapper.get(), &RvTextMapper::textDone);

    mapper->toTop();
    mapper->running = true;
    mapper->lineBack();
    QVERIFY(!mapper->running);
    QCOMPARE(baselineOf(*mapper, 0), 600);
    mapper->lineBack();
    QCOMPARE(baselineOf(*mapper, 0), 750);
    // The refused step: the baseline stays at 750, and the one textDone() counted below comes from
    // here.
    mapper->lineBack();
    QCOMPARE(baselineOf(*mapper, 0), 750);
    QCoreApplication::processEvents();
    QCOMPARE(done.count(), 1);

    mapper->toBottom();
    mapper->running = true;
    mapper->lineForward();
    QVERIFY(!mapper->running);
    QCOMPARE(baselineOf(*mapper, 19), 300);
    mapper->lineForward();
    QCOMPARE(baselineOf(*mapper, 19), 150);
    mapper->lineForward();
    QCOMPARE(baselineOf(*mapper, 19), 150);
    QCoreApplication::processEvents();
    QCOMPARE(done.count(), 2);
}

void tst_TextMapper::cueJumps()
{
    auto mapper = twentyLines();
    // Replaces the cues found by the layout, with one on the first line and one on the last to
    // test both ends.
    mapper->cueLines = {0, 5, 12, 19};
    mapper->toTop();
    // The repeated 19 checks that there is no wrapping: past the last cue the text stays. The loop
    // below does the same at the first cue.
    for (const int cue : {5, 12, 19, 19}) {
        mapper->nextCue();
        QCOMPARE(mapper->scrollY, 0);
        QCOMPARE(baselineOf(*mapper, cue), 450);
    }
    // A jump sets scrollY to 0, so the cue's baseline falls at 450 when firstLine is three less:
    // 19 - 3 = 16, and below 0 - 3 = -3.
    QCOMPARE(mapper->firstLine, 16);
    for (const int cue : {12, 5, 0, 0}) {
        mapper->prevCue();
        QCOMPARE(baselineOf(*mapper, cue), 450);
    }
    QCOMPARE(mapper->firstLine, -3);
    QCOMPARE(mapper->scrollY, 0);
}

// Unlike the line steps, jumps to cues and to either end leave a running text running.
void tst_TextMapper::jumpsKeepRunning()
{
    auto mapper = twentyLines();
    mapper->toTop();
    mapper->startRunning();
    mapper->nextCue();
    mapper->prevCue();
    mapper->toBottom();
    mapper->toTop();
    QVERIFY(mapper->running);
}

void tst_TextMapper::readingLine_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("vMirror");
    QTest::addColumn<int>("readingY");
    // The stored line lies 25 pixels above the given point: 400 gives 375. Mirrored vertically,
    // the point is first counted from the other edge: 770 - 400 = 370, less 25 is 345.
    QTest::newRow("plain") << 400 << false << 375;
    QTest::newRow("mirrored vertically") << 400 << true << 345;
    // The result is not held at 0, so code using readingY must accept negative values.
    QTest::newRow("near the top") << 10 << false << -15;
}

void tst_TextMapper::readingLine()
{
    QFETCH(int, y);
    QFETCH(bool, vMirror);
    auto mapper = twentyLines();
    mapper->applyMirror(false, vMirror);
    mapper->setReadingLine(y);
    QTEST(mapper->readingY, "readingY");
}

void tst_TextMapper::runToEnd_data()
{
    // From the top placement at one pixel per pass: the number of passes until the end, and
    // where the text stands then.
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("looping");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<bool>("done");
    // Forward: the end comes when line 19's baseline reaches the reading line, 2940 pixels
    // up from 450 + 19 * 150.
    QTest::newRow("forward") << -1 << false << 2941 << 17 << true;
    // Looping puts the text at the other end and runs on, without textDone().
    QTest::newRow("forward looping") << -1 << true << 2941 << -2 << false;
    // Backward: 61 pixels down and the text is at the top.
    QTest::newRow("backward") << 1 << false << 62 << -2 << true;
    QTest::newRow("backward looping") << 1 << true << 62 << 17 << false;
}

void tst_TextMapper::runToEnd()
{
    QFETCH(int, step);
    QFETCH(bool, looping);
    QFETCH(int, passes);
    QFETCH(bool, done);
    auto mapper = twentyLines();
    QSignalSpy doneSpy(mapper.get(), &RvTextMapper::textDone);
    mapper->toTop();
    mapper->step = step;
    mapper->looping = looping;
    mapper->startRunning();

    int pass = 0;
    int lastScrollY = mapper->scrollY, lastFirstLine = mapper->firstLine;
    // The limit keeps a text that never reaches its end from hanging the test.
    while (pass < 10000) {
        mapper->runPass();
        ++pass;
        // An end places the text at the other end or back at this one.
        const bool placed = qAbs(mapper->firstLine - lastFirstLine) > 1;
        // The end pass places the text instead of moving it, so it must leave the loop before the
        // movement check.
        if (!mapper->running || placed)
            break;
        // Every other pass moves the text by exactly one step; recycling keeps the baselines.
        const int moved = (mapper->scrollY - lastScrollY)
                          - (mapper->firstLine - lastFirstLine) * mapper->lineHeight;
        // A change of firstLine is counted as one line height. For example, firstLine going from 3
        // to 4 while scrollY goes from -151 to -2 is 149 - 150 = -1, one pixel up.
        QCOMPARE(moved, step);
        lastScrollY = mapper->scrollY;
        lastFirstLine = mapper->firstLine;
    }
    QCOMPARE(pass, passes);
    // Both placements use the same scrollY; firstLine tells top from bottom.
    QCOMPARE(mapper->scrollY, 150);
    QTEST(mapper->firstLine, "firstLine");
    QCOMPARE(mapper->running, !done);
    QCoreApplication::processEvents();
    QCOMPARE(doneSpy.count(), done ? 1 : 0);
}

// The bottom placement is not yet the end of a run. The reading index, 17 + (360 - 150) / 150 + 1,
// is still 19, the last line; with scrollY at 60 it becomes 20 and the next pass ends the run.
void tst_TextMapper::restartAtBottomMovesToTheEnd()
{
    auto mapper = twentyLines();
    QSignalSpy done(mapper.get(), &RvTextMapper::textDone);
    mapper->toBottom();
    mapper->step = -1;
    mapper->startRunning();
    int passes = 0;
    while (mapper->running && passes < 1000) {
        mapper->runPass();
        ++passes;
    }
    // 90 pixels up (scrollY 150 to 60), then the end pass puts line 19 back.
    QCOMPARE(passes, 91);
    QCOMPARE(baselineOf(*mapper, 19), 450);
    QCoreApplication::processEvents();
    QCOMPARE(done.count(), 1);
}

// With the reading line this high, the bottom placement already counts as the end, so the first
// pass stops the run.
void tst_TextMapper::readingLineNearTop()
{
    auto mapper = twentyLines();
    mapper->readingY = 5;
    mapper->toBottom();
    QVERIFY(mapper->atBottom());
    mapper->step = -3;
    mapper->startRunning();
    mapper->runPass();
    QVERIFY(!mapper->running);
    mapper->toTop();
    // Integer division rounds toward zero: with scrollY at 150, (5 - 150) / 150 is 0 and not -1.
    // This is how the index at the top can be 1 here, where the usual reading line gives 0.
    const int readingIndex = mapper->firstLine + (mapper->readingY - mapper->scrollY) / 150 + 1;
    QCOMPARE(readingIndex, 1);
}

void tst_TextMapper::pausedPassRendersWithoutMoving()
{
    auto mapper = twentyLines();
    QSignalSpy ready(mapper.get(), &RvTextMapper::textReady);
    mapper->toTop();
    // Delivers the frame queued by the set-up and toTop(), so that the count below belongs to the
    // single pass.
    QCoreApplication::processEvents();
    ready.clear();
    mapper->step = -5;
    mapper->runPass();
    QCOMPARE(mapper->scrollY, 150);
    QCOMPARE(mapper->firstLine, -2);
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);

    // Running with step 0 (the run toggle after a stop) renders and stays put.
    mapper->step = 0;
    mapper->running = true;
    mapper->runPass();
    QCOMPARE(mapper->scrollY, 150);
    QVERIFY(mapper->running);
}

void tst_TextMapper::recyclingKeepsBaselines()
{
    auto mapper = twentyLines();
    // One pixel beyond a line height, the pass shifts the lines by one and then moves: -151 + 150
    // - 1 = -2. The opposite direction mirrors this, 151 - 150 + 1 = 2. Without the matching
    // change of firstLine the text would jump by a whole line.
    mapper->firstLine = 3;
    mapper->scrollY = -151;
    mapper->step = -1;
    mapper->running = true;
    mapper->runPass();
    QCOMPARE(mapper->firstLine, 4);
    QCOMPARE(mapper->scrollY, -1 - 1);

    mapper->firstLine = 3;
    mapper->scrollY = 151;
    mapper->step = 1;
    mapper->runPass();
    QCOMPARE(mapper->firstLine, 2);
    QCOMPARE(mapper->scrollY, 1 + 1);
}

void tst_TextMapper::signalsGoThroughTheEventQueue()
{
    RvTextMapper fresh(200, 100);
    QSignalSpy freshReady(&fresh, &RvTextMapper::textReady);
    fresh.renderFrame();
    // A QSignalSpy records at the moment of emission, so 0 means that the emission itself waits
    // for the event loop, not merely its delivery.
    QCOMPARE(freshReady.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(freshReady.count(), 1);
    QVERIFY(fresh.pageImage.isNull() && fresh.miniImage.isNull() && fresh.infoImage.isNull());

    auto mapper = twentyLines();
    QSignalSpy ready(mapper.get(), &RvTextMapper::textReady);
    QSignalSpy done(mapper.get(), &RvTextMapper::textDone);
    QCoreApplication::processEvents();
    ready.clear();

    // Frames merge while one is pending; every textDone() is delivered.
    mapper->toTop();
    mapper->lineBack();
    mapper->lineBack();
    // The first two steps move the text; this one and the next are refused, which makes the two
    // textDone() signals counted below.
    mapper->lineBack();
    mapper->lineBack();
    QCOMPARE(ready.count(), 0);
    QCOMPARE(done.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    QCOMPARE(done.count(), 2);

    // Once the pending frame is delivered, the next one queues again.
    mapper->renderFrame();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 2);
}

void tst_TextMapper::receiversRunOutsideTheLock()
{
    auto mapper = twentyLines();
    // Whether the GUI thread holds the lock, seen from another thread as the worker sees it.
    const auto heldElsewhere = [&mapper] {
        // The probe needs its own thread because the lock is not re-entrant: a try from the
        // holding thread would fail in any case and prove nothing about others.
        bool free = false;
        std::thread probe([&] {
            free = mapper->stateLock.tryLock();
            if (free)
                mapper->stateLock.unlock();
        });
        probe.join();
        return !free;
    };
    int deliveries = 0;
    bool everHeld = false;
    const auto check = [&] {
        ++deliveries;
        // Remembers a held lock from any delivery, so a later good one cannot hide it.
        everHeld = everHeld || heldElsewhere();
    };
    connect(mapper.get(), &RvTextMapper::textReady, this, check);
    connect(mapper.get(), &RvTextMapper::textDone, this, check);
    {
        // As the view's script loading does: several operations under one hold.
        RvStateLocker locker(mapper->stateLock);
        mapper->toTop();
        mapper->lineBack();
        mapper->lineBack();
        mapper->lineBack();
    }
    QCOMPARE(deliveries, 0);
    QCoreApplication::processEvents();
    // One merged textReady() and one textDone(), from the third step back. Running receivers under
    // the lock would stall the worker for as long as they take, or forever if they asked for the
    // lock.
    QCOMPARE(deliveries, 2);
    QVERIFY(!everHeld);
}

void tst_TextMapper::operationsBeforeAnyLayout()
{
    // Nothing laid out (line height 0): no step, jump or pass may divide by it.
    RvTextMapper mapper(1026, 770);
    QSignalSpy ready(&mapper, &RvTextMapper::textReady);
    mapper.setSpeed(25);
    mapper.faster();
    QVERIFY(mapper.running);
    mapper.runPass();
    mapper.lineBack();
    mapper.lineForward();
    mapper.prevCue();
    mapper.nextCue();
    mapper.toTop();
    mapper.toBottom();
    // Without lines the text is at neither end, so a run does not finish by itself.
    QVERIFY(!mapper.atTop() && !mapper.atBottom());
    QCoreApplication::processEvents();
    // All operations above ran without the event loop turning, so their frames merge into one
    // signal.
    QCOMPARE(ready.count(), 1);
    QVERIFY(mapper.pageImage.isNull());
}

// The mapper is a widget, so these tests need a full QApplication.
QTEST_MAIN(tst_TextMapper)
#include "tst_textmapper.moc"
