/*
 * Drives a viewer window with synthetic key, wheel and mouse events and checks them against direct
 * calls on the text mapper that the window owns. In the table-driven tests a data row supplies an
 * input and an operation name. The mapper is first put through the operation and its state
 * recorded, then it is set back and given the real event, and the two results must match. For that
 * the worker has to be stopped, or the text would move between the two runs. The tests at the end
 * cover sequences that one row can't express, and some of these let the worker run.
 */
#include "rvsettings.h"
#include "testenv.h"
#include "tst_viewer_support.h"

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace ViewerTest;

// Each row names the operation of the text-layout object that the input must amount to; the
// test applies that operation to a copy of the starting state and compares.
namespace {

enum StartState { ButtonsShown, Running };

// Does by direct mapper calls what an input should cause, holding the state lock for the whole
// operation. The mirror flags go through the caller's pointers, so the view's own flags stay
// untouched until the real input arrives. Only "reading" uses y.
void applyOperation(RvViewer *view, const QString &op, bool *hMirror, bool *vMirror, int y = 0)
{
    RvTextMapper *m = view->mapper;
    RvStateLocker lock(m->stateLock);
    if (op == "none") {
    } else if (op == "slower") {
        m->slower();
    } else if (op == "faster") {
        m->faster();
    } else if (op == "prevCue") {
        m->prevCue();
    } else if (op == "nextCue") {
        m->nextCue();
    } else if (op == "lineBack") {
        m->lineBack();
    } else if (op == "lineForward") {
        m->lineForward();
    } else if (op == "toggleRun") {
        m->running = !m->running;
        // Only switching on needs the extra call; switching off is just the cleared flag.
        if (m->running)
            m->startRunning();
    } else if (op == "restart") {
        m->toTop();
        // Zeroing both counters before the single faster() makes the result independent of the
        // earlier speed: restartFromTheEndWithButtonsShown expects step -1 and tick 1 afterwards.
        m->step = 0;
        m->tick = 0;
        m->faster();
    } else if (op == "loop") {
        m->looping = !m->looping;
    } else if (op == "vflip") {
        *vMirror = !*vMirror;
        m->vMirror = *vMirror;
    } else if (op == "hflip") {
        *hMirror = !*hMirror;
    } else if (op == "pause") {
        m->pause();
    } else if (op == "reading") {
        m->setReadingLine(y);
    } else {
        // Aborts on a misspelt name in a data row, which would otherwise act like "none" and
        // compare against an unchanged state.
        qFatal("unknown operation %s", qPrintable(op));
    }
}

} // namespace

// QtTest runs init() and cleanup() around every data row, so a row never sees the viewer of the
// one before. The temporary directory is the exception: it lasts as long as the test object.
class TestViewerInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { muteRaiseWarning(); }
    void init();
    void cleanup();

    void keyTable_data();
    void keyTable();
    void wheel_data();
    void wheel();
    void mousePress_data();
    void mousePress();
    void doubleClickJumpsTwoCues();

    void escapeTwiceWhileRunning();
    void restartFromTheEndWithButtonsShown();
    void steppingPastTheTopShowsButtons();
    void spaceResumesAtTheEnd();
    void mirrorKeyKeepsButtonsAndPause();

private:
    // Prompts a script and leaves it at a middle position with the worker stopped, so that
    // nothing moves but the input under test.
    void prepare(StartState state);
    void compareWithOperation(const QString &op, const std::function<void()> &input, int y = 0);

    QTemporaryDir m_dir;
    RvViewer *m_view = nullptr;
    // Collects message boxes in its boxes list; keyTable requires that list to be empty after a
    // key.
    ModalCatcher *m_catcher = nullptr;
};

void TestViewerInput::init()
{
    // Inputs under test write the mirror flags to the settings, so these are cleared before the
    // next viewer is built.
    TestEnv::clearSettings();
    m_catcher = new ModalCatcher;
    m_view = new RvViewer;
    m_view->hide();
}

void TestViewerInput::cleanup()
{
    // The viewer goes first, so the catcher is still there while the viewer is being destroyed.
    delete m_view;
    m_view = nullptr;
    delete m_catcher;
    m_catcher = nullptr;
}

void TestViewerInput::prepare(StartState state)
{
    const QString path = writeScript(m_dir, "script.txt", 40, {6, 12, 20, 27});
    m_view->promptQueue({path}, 0);
    QVERIFY(m_view->isVisible());
    RvTextMapper *m = m_view->mapper;
    // Hiding the mapper is what stops its worker, as the next check confirms. The viewer itself
    // stays visible and can still receive events.
    m->hide();
    QVERIFY(!m->isWorkerRunning());
    {
        RvStateLocker lock(m->stateLock);
        // Two jumps forward leave room to go back as well; doubleClickJumpsTwoCues needs two
        // backward jumps from here.
        m->nextCue();
        m->nextCue();
        // Off the whole-line grid, so that every kind of move shows.
        m->scrollY -= 7;
    }
    if (state == Running) {
        m_view->showControls(false);
        RvStateLocker lock(m->stateLock);
        // The mapper enters its running state while the worker remains stopped, so the text stands
        // still and a row can test what an input does during a run.
        m->startRunning();
    }
    // For ButtonsShown nothing above calls showControls(), so this also checks that promptQueue()
    // shows the buttons by itself.
    QCOMPARE(m_view->controlsAreShown(), state == ButtonsShown);
}

// Uses one mapper for both runs: record the start, apply the operation, record the result as
// expected, restore the start, then fire the input and compare. Call prepare() first, since a live
// worker would change the state between the snapshots. Whether the buttons are shown is not
// compared here, so callers check that themselves.
void TestViewerInput::compareWithOperation(const QString &op, const std::function<void()> &input,
                                           int y)
{
    RvTextMapper *m = m_view->mapper;
    const MotionState start = MotionState::of(m);
    bool h = m_view->hMirror;
    bool v = m_view->vMirror;
    applyOperation(m_view, op, &h, &v, y);
    const MotionState expected = MotionState::of(m);
    start.applyTo(m);
    {
        RvStateLocker lock(m->stateLock);
        // "vflip" has written the mapper's mirror flag directly. The view's flags are still the
        // original ones, so they are used to undo that before the input runs.
        m->applyMirror(m_view->hMirror, m_view->vMirror);
    }

    input();

    QCOMPARE(MotionState::of(m), expected);
    QCOMPARE(m_view->hMirror, h);
    QCOMPARE(m_view->vMirror, v);
    // The stored flags are compared on rows without a flip too. After the cleared settings both
    // must read false, and in the mirrored mousePress rows they must already hold what setMirror()
    // was given.
    const RvSettings settings;
    QCOMPARE(settings.readBool(RvSettings::HorizontalMirror), h);
    QCOMPARE(settings.readBool(RvSettings::VerticalMirror), v);
}

// The button column follows a pattern: keys that move the text or change its speed or run state
// hide the buttons, while mirror flips, looping and keys without effect leave them as they were.
// Esc is the special case, with a different outcome for each start state.
void TestViewerInput::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("buttonsAfter");
    QTest::addColumn<bool>("visibleAfter");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const int shown = ButtonsShown;
    const int running = Running;

    // The values must be streamed in the order of the columns added above, with matching types.
    // The window is expected to stay visible unless a row says otherwise.
    auto row = [](const char *name, int key, Qt::KeyboardModifiers mods, int start, const char *op,
                  bool buttons, bool visible = true) {
        QTest::newRow(name) << key << mods << start << QString::fromLatin1(op) << buttons
                            << visible;
    };

    row("Esc, buttons shown: end", Qt::Key_Escape, none, shown, "pause", false, false);
    row("Esc, running: pause and show", Qt::Key_Escape, none, running, "pause", true);
    row("Ctrl+Esc running", Qt::Key_Escape, ctrl, running, "none", false);
    row("Ctrl+Esc shown", Qt::Key_Escape, ctrl, shown, "none", true);
    row("Space shown: run", Qt::Key_Space, none, shown, "toggleRun", false);
    // Unlike Esc, Space pauses without bringing the buttons back.
    row("Space running: pause", Qt::Key_Space, none, running, "toggleRun", false);
    row("Shift+Space", Qt::Key_Space, shift, shown, "toggleRun", false);
    row("Ctrl+Space", Qt::Key_Space, ctrl, shown, "none", true);
    row("Up", Qt::Key_Up, none, shown, "slower", false);
    row("Shift+Up", Qt::Key_Up, shift, running, "slower", false);
    // Alt makes no difference here, nor does Shift in the row before, whereas Ctrl turns the same
    // key into a mirror flip.
    row("Alt+Up", Qt::Key_Up, alt, shown, "slower", false);
    row("Down", Qt::Key_Down, none, running, "faster", false);
    row("Down shown", Qt::Key_Down, none, shown, "faster", false);
    row("Ctrl+Up shown", Qt::Key_Up, ctrl, shown, "vflip", true);
    row("Ctrl+Down running", Qt::Key_Down, ctrl, running, "vflip", false);
    // The page keys run opposite to the arrows: Page Down is slower like Up, and Page Up is faster
    // like Down.
    row("Page Down", Qt::Key_PageDown, none, shown, "slower", false);
    row("Page Up", Qt::Key_PageUp, none, running, "faster", false);
    row("Ctrl+Page Up", Qt::Key_PageUp, ctrl, shown, "none", true);
    row("Ctrl+Page Down", Qt::Key_PageDown, ctrl, running, "none", false);
    row("Left", Qt::Key_Left, none, shown, "prevCue", false);
    row("Right running", Qt::Key_Right, none, running, "nextCue", false);
    row("Ctrl+Left shown", Qt::Key_Left, ctrl, shown, "hflip", true);
    row("Ctrl+Right running", Qt::Key_Right, ctrl, running, "hflip", false);
    // Minus, equals, S and L act only together with Ctrl; these plain rows make sure that the bare
    // key does nothing.
    row("minus", Qt::Key_Minus, none, shown, "none", true);
    row("Ctrl+minus", Qt::Key_Minus, ctrl, running, "lineBack", false);
    row("equals", Qt::Key_Equal, none, shown, "none", true);
    row("Ctrl+equals", Qt::Key_Equal, ctrl, shown, "lineForward", false);
    row("S", Qt::Key_S, none, shown, "none", true);
    row("Ctrl+S shown", Qt::Key_S, ctrl, shown, "restart", false);
    row("Ctrl+Shift+S running", Qt::Key_S, ctrl | shift, running, "restart", false);
    row("L", Qt::Key_L, none, shown, "none", true);
    row("Ctrl+L shown", Qt::Key_L, ctrl, shown, "loop", true);
    row("Ctrl+L running", Qt::Key_L, ctrl, running, "loop", false);
    row("A", Qt::Key_A, none, shown, "none", true);
    row("Enter", Qt::Key_Return, none, shown, "none", true);
    row("Tab", Qt::Key_Tab, none, shown, "none", true);
}

void TestViewerInput::keyTable()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, start);
    QFETCH(QString, op);
    QFETCH(bool, buttonsAfter);
    QFETCH(bool, visibleAfter);

    prepare(StartState(start));
    compareWithOperation(op, [&] { QTest::keyClick(m_view, Qt::Key(key), modifiers); });
    QCOMPARE(m_view->controlsAreShown(), buttonsAfter);
    QCOMPARE(m_view->isVisible(), visibleAfter);
    QVERIFY(m_catcher->boxes.isEmpty());
}

// Only the sign of the turn matters, not its size: 1 and 120 both give one slower(), and -960
// gives one faster(), not eight.
void TestViewerInput::wheel_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("op");

    QTest::newRow("away from the user") << QPoint(0, 120) << Qt::KeyboardModifiers() << "slower";
    QTest::newRow("towards the user") << QPoint(0, -120) << Qt::KeyboardModifiers() << "faster";
    QTest::newRow("a tiny turn is a notch") << QPoint(0, 1) << Qt::KeyboardModifiers() << "slower";
    QTest::newRow("a big turn is one notch")
            << QPoint(0, -960) << Qt::KeyboardModifiers() << "faster";
    // With no vertical turn the horizontal one decides, using the same signs. No row sets both.
    QTest::newRow("sideways") << QPoint(-120, 0) << Qt::KeyboardModifiers() << "faster";
    QTest::newRow("with Ctrl") << QPoint(0, 120) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << "slower";
    QTest::newRow("no turn") << QPoint(0, 0) << Qt::KeyboardModifiers() << "none";
}

void TestViewerInput::wheel()
{
    QFETCH(QPoint, angle);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, op);

    prepare(ButtonsShown);
    compareWithOperation(op, [&] {
        const QPointF pos(500, 300);
        // The pixel delta is left null, so the angle alone carries the turn. sendEvent() delivers
        // synchronously, so the effect is complete when the comparison reads the state.
        QWheelEvent event(pos, m_view->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view, &event);
    });
    // Every wheel event hides the buttons, also one without a turn.
    QVERIFY(!m_view->controlsAreShown());
}

// The margin is 25 pixels wide, x from 0 to 24, and there each of the three main buttons sets the
// reading line. A horizontal mirror moves it to the right edge, measured as width minus x: 1026 -
// 24 = 1002 is still margin, 1001 is already text.
void TestViewerInput::mousePress_data()
{
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("op");

    const int w = 1026; // the prompting width on a 1024-pixel desktop
    QTest::newRow("left at 24: reading line")
            << false << false << 24 << 400 << Qt::LeftButton << "reading";
    QTest::newRow("left at 25: previous cue")
            << false << false << 25 << 400 << Qt::LeftButton << "prevCue";
    QTest::newRow("right in the margin")
            << false << false << 0 << 100 << Qt::RightButton << "reading";
    QTest::newRow("middle in the margin")
            << false << false << 10 << 10 << Qt::MiddleButton << "reading";
    QTest::newRow("right: next cue")
            << false << false << 500 << 400 << Qt::RightButton << "nextCue";
    QTest::newRow("middle: run") << false << false << 500 << 400 << Qt::MiddleButton << "toggleRun";
    QTest::newRow("vertical mirror keeps the left margin")
            << false << true << 10 << 400 << Qt::LeftButton << "reading";
    QTest::newRow("mirrored, left edge is text")
            << true << false << 10 << 400 << Qt::LeftButton << "prevCue";
    QTest::newRow("mirrored, width - 24")
            << true << false << w - 24 << 400 << Qt::LeftButton << "reading";
    QTest::newRow("mirrored, width - 25")
            << true << false << w - 25 << 400 << Qt::RightButton << "nextCue";
    QTest::newRow("both mirrored, right margin")
            << true << true << w - 20 << 200 << Qt::MiddleButton << "reading";
    QTest::newRow("other button") << false << false << 500 << 400 << Qt::BackButton << "none";
}

void TestViewerInput::mousePress()
{
    QFETCH(bool, h);
    QFETCH(bool, v);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, op);

    prepare(ButtonsShown);
    m_view->setMirror(h, v);
    // Shown again explicitly after the mirror change, so that the check below proves that the
    // press hid the buttons. That holds for the back button too, although it does nothing else.
    m_view->showControls(true);
    compareWithOperation(
            op, [&] { QTest::mousePress(m_view, button, {}, QPoint(x, y)); }, y);
    QVERIFY(!m_view->controlsAreShown());
    if (op == "reading") {
        RvStateLocker lock(m_view->mapper->stateLock);
        // The comparison above has setReadingLine() on both sides and can't notice a wrong result
        // of that method, so the value is checked on its own. For y = 400 it is 375, or 770 - 400
        // - 25 = 345 with the vertical mirror. For y = 10 it is -15, so the value is not clamped
        // at zero.
        QCOMPARE(m_view->mapper->readingY, v ? 770 - y - 25 : y - 25);
    }
}

// The press and the double-click event must each count as one previous-cue jump. The point at x =
// 400 lies outside the margin, where a press would set the reading line instead.
void TestViewerInput::doubleClickJumpsTwoCues()
{
    prepare(ButtonsShown);
    RvTextMapper *m = m_view->mapper;
    const MotionState start = MotionState::of(m);
    {
        RvStateLocker lock(m->stateLock);
        m->prevCue();
        m->prevCue();
    }
    const MotionState expected = MotionState::of(m);
    start.applyTo(m);

    // Through the window system's path: press, release, press as a double click, release.
    QTest::mouseDClick(m_view->windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(MotionState::of(m), expected);
}

// Skips prepare() because the worker has to be alive: the keys must work on text that is really
// moving, and the second Esc must also stop the worker.
void TestViewerInput::escapeTwiceWhileRunning()
{
    const QString path = writeScript(m_dir, "script.txt", 40);
    m_view->promptQueue({path}, 0);
    RvTextMapper *m = m_view->mapper;
    QTest::keyClick(m_view, Qt::Key_Space);
    QVERIFY(!m_view->controlsAreShown());
    const int before = MotionState::of(m).scrollY;
    // Waits for real movement, so that Esc doesn't arrive before the run has begun.
    QTRY_VERIFY(MotionState::of(m).scrollY != before);

    QTest::keyClick(m_view, Qt::Key_Escape);
    QVERIFY(m_view->controlsAreShown());
    QVERIFY(!MotionState::of(m).running);
    QVERIFY(m_view->isVisible());

    QTest::keyClick(m_view, Qt::Key_Escape);
    QVERIFY(!m_view->isVisible());
    QVERIFY(!m->isVisible());
    QVERIFY(!m->isWorkerRunning());
    QVERIFY(!m_view->controlsAreShown());
}

void TestViewerInput::restartFromTheEndWithButtonsShown()
{
    prepare(ButtonsShown);
    m_view->bottomOfScript();
    QVERIFY(m_view->controlsAreShown());

    QTest::keyClick(m_view, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_view->controlsAreShown());
    RvTextMapper *m = m_view->mapper;
    // Held to the end of the test, so that all the fields below come from one moment even if a
    // worker is active.
    RvStateLocker lock(m->stateLock);
    QCOMPARE(m->scrollY, m->lineHeight);
    // Integer division gives the whole lines that fit above the reading line, and the negative
    // index leaves them blank. With readingY 375 and a line height of 100, firstLine would be -3.
    QCOMPARE(m->firstLine, -(m->readingY / m->lineHeight));
    QCOMPARE(m->step, -1);
    QCOMPARE(m->tick, 1);
    QVERIFY(m->running);
    QVERIFY(m->clockStarted);
}

void TestViewerInput::steppingPastTheTopShowsButtons()
{
    prepare(ButtonsShown);
    m_view->topOfScript();
    RvTextMapper *m = m_view->mapper;

    // From the top placement the back step moves twice more and then reports the end.
    for (int i = 0; i < 2; ++i) {
        const int scroll = MotionState::of(m).scrollY;
        QTest::keyClick(m_view, Qt::Key_Minus, Qt::ControlModifier);
        // Stepping back pushes the text down, so scrollY grows by exactly one line height.
        QCOMPARE(MotionState::of(m).scrollY, scroll + m->lineHeight);
        // Gives a queued end report the chance to arrive; without this, one sent too early would
        // go unnoticed by the next check.
        QCoreApplication::processEvents();
        QVERIFY(!m_view->controlsAreShown());
    }
    const MotionState edge = MotionState::of(m);
    QTest::keyClick(m_view, Qt::Key_Minus, Qt::ControlModifier);
    // The third step must leave the state alone. The buttons may appear only once events are
    // processed, hence the waiting check that follows.
    QCOMPARE(MotionState::of(m), edge);
    QTRY_VERIFY(m_view->controlsAreShown());
}

void TestViewerInput::spaceResumesAtTheEnd()
{
    // A script this short lets the run reach its end within the waiting time of the checks.
    const QString path = writeScript(m_dir, "short.txt", 3);
    m_view->promptQueue({path}, 0);
    RvTextMapper *m = m_view->mapper;
    {
        RvStateLocker lock(m->stateLock);
        m->setSpeed(25);
    }
    QTest::keyClick(m_view, Qt::Key_Space);
    // The run loop finds the end and the buttons come back, paused.
    QTRY_VERIFY(m_view->controlsAreShown());
    QVERIFY(!MotionState::of(m).running);

    // With looping it goes on from the top instead of stopping.
    QTest::keyClick(m_view, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(m_view->controlsAreShown());
    QTest::keyClick(m_view, Qt::Key_Space);
    QVERIFY(!m_view->controlsAreShown());
    // It runs into the end and on from the top: the text comes back down, still running.
    const auto offset = [m] {
        RvStateLocker lock(m->stateLock);
        return m->scrollY - m->firstLine * m->lineHeight;
    };
    // Lives outside the polled lambda to keep the lowest position seen so far. While the text
    // advances, now equals furthest and the check stays false; the jump to the top makes now
    // larger, for example 100 after -210, and ends the wait.
    int furthest = offset();
    QTRY_VERIFY([&] {
        const int now = offset();
        furthest = qMin(furthest, now);
        return now > furthest;
    }());
    QVERIFY(!m_view->controlsAreShown());
    QVERIFY(MotionState::of(m).running);
}

void TestViewerInput::mirrorKeyKeepsButtonsAndPause()
{
    prepare(ButtonsShown);
    // Created after prepare(), so only frames that follow the key count. A flip must produce a new
    // frame even while paused, or the old picture would stay on screen.
    QSignalSpy frames(m_view->mapper, &RvTextMapper::textReady);
    QTest::keyClick(m_view, Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(m_view->vMirror);
    QVERIFY(m_view->controlsAreShown());
    QVERIFY(!MotionState::of(m_view->mapper).running);
    QTRY_VERIFY(frames.count() >= 1);

    // Ctrl+Down toggles the same flag back.
    QTest::keyClick(m_view, Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(!m_view->vMirror);
    QVERIFY(!RvSettings().readBool(RvSettings::VerticalMirror));
}

// Because the Q_OBJECT class is defined in this source file, its moc output has to be included
// below, after the class.
QTEST_MAIN(TestViewerInput)
#include "tst_viewer_input.moc"
