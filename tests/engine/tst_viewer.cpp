/*
 * Runs a viewer and its text mapper through loading, button presses, prompting and painting, and
 * checks the state of both. A test first writes the settings it needs, because the viewer reads
 * them when it is constructed, then calls makeView() and, in many tests, promptQueue(). init() and
 * cleanup() give each data row cleared settings, a fresh box catcher and no leftover view, while
 * the temporary directory serves the whole run. The mapper's worker thread changes state that is
 * read here, so many checks hold its stateLock or first stop the worker with mapper->hide().
 */
#include "rvframetext.h"
#include "rvimagebutton.h"
#include "rvlinefile.h"
#include "rvsettings.h"
#include "testenv.h"
#include "tst_viewer_support.h"

#include <QDir>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace ViewerTest;

namespace {

// Searches all levels below the view and returns null when no tool tip matches letter for letter,
// so the tip constants below must change together with the viewer's own texts.
RvImageButton *buttonWithTip(RvViewer *view, const QString &tip)
{
    for (RvImageButton *button : view->findChildren<RvImageButton *>()) {
        if (button->toolTip() == tip)
            return button;
    }
    return nullptr;
}

const char *const PrevTip = "Open the previous script in the queue";
const char *const TopTip = "Go to the top of this script";
const char *const MenuTip = "Stop prompting and return to menu";
const char *const BottomTip = "Go to the bottom of this script";
const char *const NextTip = "Open the next script in the queue";

// The rectangles of the paint events a widget receives.
class PaintRecorder : public QObject
{
public:
    // In order of arrival; for a paint event with a complex region this holds only its bounding
    // rectangle.
    QList<QRect> rects;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent *>(event)->rect());
        // The base class returns false, so the event still reaches the widget: recording does not
        // stop it from painting.
        return QObject::eventFilter(watched, event);
    }
};

// A QColor built from a QRgb ignores the alpha value, so a grabbed image and a mapper image
// compare by red, green and blue alone, whatever their formats.
QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace

// Qt Test calls a _data function once, before init() runs for its first row. Those functions may
// therefore use m_dir, which lives as long as this object, but not m_view or m_catcher.
class TestViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { muteRaiseWarning(); }
    void init();
    void cleanup();

    void buttonPlacement_data();
    void buttonPlacement();
    void constructionReadsSettings_data();
    void constructionReadsSettings();

    void visibleButtons_data();
    void visibleButtons();
    void promptQueueIndex_data();
    void promptQueueIndex();
    void emptyQueueIsRefused();
    void unloadableScript_data();
    void unloadableScript();
    void unloadableScriptWhilePrompting();
    void lineBreakOnlyScriptLoads();
    void cutLayoutIsReported_data();
    void cutLayoutIsReported();
    void prevNextReloadAtTheEnds_data();
    void prevNextReloadAtTheEnds();
    void pauseButtons();
    void promptingAgainRestartsWorker();
    void settingsTakeEffectAtNextLoad();

    void paintCopiesTheFrame_data();
    void paintCopiesTheFrame();
    void paintBeforeAnyScriptIsBlack();
    void pausedViewRepaintsOnlyTheClock();
    void warningBox();

private:
    void makeView();

    QTemporaryDir m_dir;
    // Null outside a test and until makeView() is called; owned here and deleted in cleanup().
    RvViewer *m_view = nullptr;
    // Stands by from init() on, so message boxes raised during a test end up in its boxes list,
    // where the test can count and inspect them.
    ModalCatcher *m_catcher = nullptr;
};

void TestViewer::init()
{
    // Settings stored by an earlier test would otherwise be read by the next viewer, and the rows
    // that expect defaults would fail.
    TestEnv::clearSettings();
    m_catcher = new ModalCatcher;
}

void TestViewer::cleanup()
{
    delete m_view;
    // makeView() deletes whatever m_view points to, so a pointer left set here would be deleted a
    // second time by the next test.
    m_view = nullptr;
    delete m_catcher;
    m_catcher = nullptr;
}

// Replaces any earlier view, so settings must be written before this call to have an effect on
// construction. The view is left hidden, which lets a later isVisible() check show that prompting
// brought it up.
void TestViewer::makeView()
{
    delete m_view;
    m_view = new RvViewer;
    m_view->hide();
}

void TestViewer::buttonPlacement_data()
{
    // The tips are char pointers; QTestData's stream operator stores them as QString, the type
    // this column needs for its rows to be accepted.
    QTest::addColumn<QString>("tip");
    // The buttons form one unbroken row: each x is the previous x plus the previous width, as in
    // 328 + 89 = 417 and 417 + 74 = 491. The row stands on the bottom edge, since 718 + 52 = 770.
    QTest::addColumn<QRect>("geometry");

    // A 1024 x 768 desktop: the prompting size is 1026 x 770.
    QTest::newRow("previous") << PrevTip << QRect(328, 718, 89, 52);
    QTest::newRow("top") << TopTip << QRect(417, 718, 74, 52);
    QTest::newRow("menu") << MenuTip << QRect(491, 718, 44, 52);
    QTest::newRow("bottom") << BottomTip << QRect(535, 718, 76, 52);
    QTest::newRow("next") << NextTip << QRect(611, 718, 89, 52);
}

void TestViewer::buttonPlacement()
{
    QFETCH(QString, tip);
    QFETCH(QRect, geometry);

    makeView();
    QCOMPARE(m_view->promptWidth(), 1026);
    QCOMPARE(m_view->promptHeight(), 770);
    QCOMPARE(m_view->mapper->screenWidth, 1026);
    QCOMPARE(m_view->mapper->screenHeight, 770);

    RvImageButton *button = buttonWithTip(m_view, tip);
    QVERIFY(button);
    QCOMPARE(button->geometry(), geometry);
    // Equal sizes mean the picture fills its button without being scaled or cut.
    QCOMPARE(button->image().size(), geometry.size());
    // A button that took the focus when clicked would draw later key presses away from the view,
    // which handles the prompting keys.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->isHidden());
}

void TestViewer::constructionReadsSettings_data()
{
    // Each stored flag is the opposite of its default, so this one value also serves as the
    // expected result for most flags below.
    QTest::addColumn<bool>("store");

    QTest::newRow("defaults") << false;
    QTest::newRow("stored values") << true;
}

void TestViewer::constructionReadsSettings()
{
    QFETCH(bool, store);

    if (store) {
        RvSettings settings;
        settings.write(RvSettings::HorizontalMirror, true);
        settings.write(RvSettings::VerticalMirror, true);
        settings.write(RvSettings::PromptHelper, false);
        settings.write(RvSettings::InitialSpeed, 7);
        settings.write(RvSettings::FontName, QStringLiteral("Liberation Serif"));
        settings.write(RvSettings::FontSize, 40);
        // The bold flag, not the stored weight, decides the prompting weight.
        settings.write(RvSettings::FontWeight, 25);
        settings.write(RvSettings::FontBold, true);
        settings.write(RvSettings::FontItalic, true);
        settings.write(RvSettings::FontUnderline, true);
        settings.write(RvSettings::FontStrikeOut, true);
        // Nine different numbers, so a swapped channel or a mix-up between the three colours shows
        // up in the comparison.
        settings.write(RvSettings::FGColorR, 10);
        settings.write(RvSettings::FGColorG, 20);
        settings.write(RvSettings::FGColorB, 30);
        settings.write(RvSettings::BGColorR, 40);
        settings.write(RvSettings::BGColorG, 50);
        settings.write(RvSettings::BGColorB, 60);
        settings.write(RvSettings::CueColorR, 70);
        settings.write(RvSettings::CueColorG, 80);
        settings.write(RvSettings::CueColorB, 90);
    }
    makeView();

    QCOMPARE(m_view->hMirror, store);
    QCOMPARE(m_view->vMirror, store);
    QCOMPARE(m_view->promptHelper, !store);
    QCOMPARE(m_view->initialSpeed, store ? 7 : 0);

    RvTextMapper *mapper = m_view->mapper;
    // Held to the end of the function; as a local it is released before cleanup() deletes the
    // view.
    RvStateLocker lock(mapper->stateLock);
    const QFont &font = mapper->promptFont;
    QCOMPARE(font.family(), store ? QStringLiteral("Liberation Serif") : QStringLiteral("Arial"));
    QCOMPARE(font.pointSize(), store ? 40 : 100);
    QCOMPARE(font.weight(), store ? QFont::Bold : QFont::Normal);
    QCOMPARE(font.italic(), store);
    QCOMPARE(font.underline(), store);
    QCOMPARE(font.strikeOut(), store);
    // The mapper keeps its metrics apart from the font, so a font changed without renewing them
    // would be caught here.
    QCOMPARE(mapper->fontMetrics.height(), QFontMetrics(font).height());
    QCOMPARE(mapper->fgColor, store ? QColor(10, 20, 30) : QColor(255, 255, 255));
    QCOMPARE(mapper->bgColor, store ? QColor(40, 50, 60) : QColor(0, 0, 0));
    QCOMPARE(mapper->cueColor, store ? QColor(70, 80, 90) : QColor(0, 255, 0));
    for (RvImageButton *button : m_view->findChildren<RvImageButton *>())
        QCOMPARE(button->palette().color(QPalette::Button), mapper->bgColor);
    // The view itself stays black whatever the background setting.
    QCOMPARE(m_view->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(m_view->focusPolicy(), Qt::WheelFocus);
}

// The previous button belongs to an index above 0 and the next button to an index below
// queueLength - 1. With a single script both conditions fail and neither button shows.
void TestViewer::visibleButtons_data()
{
    QTest::addColumn<int>("queueLength");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");

    QTest::newRow("only script") << 1 << 0 << false << false;
    QTest::newRow("first of three") << 3 << 0 << false << true;
    QTest::newRow("middle of three") << 3 << 1 << true << true;
    QTest::newRow("last of three") << 3 << 2 << true << false;
}

void TestViewer::visibleButtons()
{
    QFETCH(int, queueLength);
    QFETCH(int, index);
    QFETCH(bool, prev);
    QFETCH(bool, next);

    QStringList queue;
    for (int i = 0; i < queueLength; ++i)
        queue << writeScript(m_dir, QStringLiteral("s%1.txt").arg(i), 10);
    makeView();
    m_view->promptQueue(queue, index);

    QVERIFY(m_view->isVisible());
    QVERIFY(m_view->controlsAreShown());
    // isVisible() is true only if the parents are visible too, so these checks depend on
    // promptQueue() having shown the view.
    QCOMPARE(buttonWithTip(m_view, PrevTip)->isVisible(), prev);
    QCOMPARE(buttonWithTip(m_view, NextTip)->isVisible(), next);
    QVERIFY(buttonWithTip(m_view, TopTip)->isVisible());
    QVERIFY(buttonWithTip(m_view, MenuTip)->isVisible());
    QVERIFY(buttonWithTip(m_view, BottomTip)->isVisible());

    // Every script starts paused at its top with the initial speed.
    QVERIFY(!m_view->mapper->running);
    QVERIFY(atTopPlacement(m_view->mapper));
    // The settings were cleared, so the initial speed is 0: one pixel per pass, negative because
    // forward prompting moves the text up, at the long tick of 1100.
    QCOMPARE(m_view->mapper->step, -1);
    QCOMPARE(m_view->mapper->tick, 1100);
    QVERIFY(m_catcher->boxes.isEmpty());
}

// An index outside 0 to length - 1 falls back to the first script. With three scripts, 3 is
// already outside while 2 is the last valid index.
void TestViewer::promptQueueIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");

    QTest::newRow("nothing selected") << -1 << 0;
    QTest::newRow("far below") << -7 << 0;
    QTest::newRow("equal to the length") << 3 << 0;
    QTest::newRow("last entry") << 2 << 2;
    QTest::newRow("middle entry") << 1 << 1;
}

void TestViewer::promptQueueIndex()
{
    QFETCH(int, index);
    QFETCH(int, expected);

    // The scripts differ in length, so the line count tells which one was loaded: 5, 6 or 7 lines
    // for index 0, 1 or 2.
    const QStringList queue = {writeScript(m_dir, "a.txt", 5), writeScript(m_dir, "b.txt", 6),
                               writeScript(m_dir, "c.txt", 7)};
    makeView();
    m_view->promptQueue(queue, index);

    QCOMPARE(m_view->currentScript(), expected);
    QCOMPARE(m_view->scriptQueue(), queue);
    RvStateLocker lock(m_view->mapper->stateLock);
    QCOMPARE(m_view->mapper->scriptName, QFileInfo(queue.at(expected)).fileName());
    QCOMPARE(m_view->mapper->lineCount, 5 + expected);
}

void TestViewer::emptyQueueIsRefused()
{
    makeView();
    m_view->promptQueue({}, 0);
    QCOMPARE(m_catcher->boxes.size(), 1);
    QCOMPARE(m_catcher->boxes.first().text,
             QStringLiteral("You must add file(s) to the script queue before prompting."));
    // No entry is current after a refusal, not even index 0, which was asked for.
    QCOMPARE(m_view->currentScript(), -1);
    QVERIFY(!m_view->isVisible());
    QVERIFY(!m_view->mapper->isVisible());

    // Refused while prompting: the view stays up with its buttons, and the buttons that can
    // still be pressed reach no entry of the empty queue.
    const QString a = writeScript(m_dir, "a.txt", 5);
    // Starting at the last of two entries gives a current index of 1, so the -1 expected below can
    // only come from the refusal.
    m_view->promptQueue({a, a}, 1);
    QVERIFY(m_view->isVisible());
    m_view->promptQueue({}, 0);
    QCOMPARE(m_catcher->boxes.size(), 2);
    QVERIFY(m_view->isVisible());
    QVERIFY(m_view->mapper->isVisible());
    QVERIFY(m_view->controlsAreShown());
    QVERIFY(m_view->scriptQueue().isEmpty());
    // Unlike at the ends of a filled queue, nothing is reloaded here: the index stays at -1 and no
    // further box appears.
    m_view->prevScript();
    m_view->nextScript();
    QCOMPARE(m_view->currentScript(), -1);
    QCOMPARE(m_catcher->boxes.size(), 2);
    QVERIFY(m_view->controlsAreShown());
}

// Four ways for a load to fail, all with the same outcome: one box that names the path, and a view
// that never comes up.
void TestViewer::unloadableScript_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("removed from disk") << m_dir.filePath("gone.txt");
    QTest::newRow("empty file") << writeBytes(m_dir, "empty.txt", QByteArray());
    QTest::newRow("a directory") << m_dir.path();
    // The file starts with a valid line, so it is refused for its size and not for its content.
    // The resize below takes it one byte past the limit.
    const QString huge = writeBytes(m_dir, "video.txt", "a\n");
    QFile::resize(huge, maxLineFileSize + 1); // sparse: takes no room on disk
    QTest::newRow("larger than any script") << huge;
}

void TestViewer::unloadableScript()
{
    QFETCH(QString, path);

    makeView();
    m_view->promptQueue({path}, 0);

    QCOMPARE(m_catcher->boxes.size(), 1);
    QCOMPARE(m_catcher->boxes.first().text, QStringLiteral("Error loading script: ") + path);
    QVERIFY(!m_view->isVisible());
    QVERIFY(!m_view->mapper->isVisible());
    QVERIFY(!m_view->mapper->isWorkerRunning());
    // The index is kept although the load failed; the empty queue, by contrast, leaves -1.
    QCOMPARE(m_view->currentScript(), 0);
}

void TestViewer::unloadableScriptWhilePrompting()
{
    const QString good = writeScript(m_dir, "good.txt", 12, {4});
    const QString gone = m_dir.filePath("missing.txt");
    makeView();
    m_view->promptQueue({good, gone}, 0);
    QVERIFY(m_view->isVisible());
    RvTextMapper *mapper = m_view->mapper;
    const int lines = mapper->lineCount;
    // Copies taken before the failed load, to compare with what the mapper still holds afterwards.
    const QStringList displayed = mapper->displayLines;

    m_view->nextScript();

    QCOMPARE(m_catcher->boxes.size(), 1);
    QCOMPARE(m_catcher->boxes.first().text, QStringLiteral("Error loading script: ") + gone);
    // Still up, paused, with the buttons for the new entry.
    QVERIFY(m_view->isVisible());
    QVERIFY(mapper->isVisible());
    QCOMPARE(m_view->currentScript(), 1);
    QVERIFY(m_view->controlsAreShown());
    QVERIFY(buttonWithTip(m_view, PrevTip)->isVisible());
    QVERIFY(!buttonWithTip(m_view, NextTip)->isVisible());
    RvStateLocker lock(mapper->stateLock);
    QVERIFY(!mapper->running);
    // The failed load has emptied the input, but name, line count and display lines still belong
    // to the last good script, so the text on screen stays as it was.
    QVERIFY(mapper->inputLines.isEmpty());
    QCOMPARE(mapper->scriptName, QStringLiteral("good.txt"));
    QCOMPARE(mapper->lineCount, lines);
    QCOMPARE(mapper->displayLines, displayed);
}

// The border case next to the empty file, which is refused: a lone line break counts as one line
// and is prompted without a box.
void TestViewer::lineBreakOnlyScriptLoads()
{
    const QString path = writeBytes(m_dir, "newline.txt", "\n");
    makeView();
    m_view->promptQueue({path}, 0);
    QVERIFY(m_catcher->boxes.isEmpty());
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->mapper->lineCount, 1);
}

void TestViewer::cutLayoutIsReported_data()
{
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("cut");
    QTest::newRow("whole layout") << 30000 << false;
    QTest::newRow("layout past its limit") << 0 << true;
}

void TestViewer::cutLayoutIsReported()
{
    QFETCH(int, limitMs);
    QFETCH(bool, cut);
    // Long enough to take far more than a millisecond to lay out.
    const QString path = writeScript(m_dir, "long.txt", 40000, {0});
    makeView();
    // Must be set before promptQueue(), which does the layout. With a limit of 0 the layout is cut
    // short, yet it still has to deliver at least one line.
    m_view->mapper->layoutTimeLimitMs = limitMs;
    m_view->promptQueue({path}, 0);

    RvTextMapper *mapper = m_view->mapper;
    QCOMPARE(mapper->layoutCut, cut);
    // Each script line needs at least one display line, so fewer than 40000 can only mean that the
    // end is missing.
    QCOMPARE(mapper->lineCount < 40000, cut);
    QVERIFY(mapper->lineCount >= 1);
    if (!cut) {
        QVERIFY(m_catcher->boxes.isEmpty());
    } else {
        QCOMPARE(m_catcher->boxes.size(), 1);
        const ModalCatcher::Box &box = m_catcher->boxes.first();
        QCOMPARE(box.text,
                 "This script is too long to lay out in full; only its beginning is shown: "
                         + path);
        QCOMPARE(box.icon, QMessageBox::Warning);
    }
    // What was laid out is prompted all the same, paused at its top.
    QVERIFY(m_view->isVisible());
    QVERIFY(mapper->isVisible());
    QVERIFY(m_view->controlsAreShown());
    QCOMPARE(mapper->displayLines.first(), QStringLiteral("*Line 0"));
    QCOMPARE(mapper->cueLines.last(), mapper->lineCount - 1);
}

// Going past either end stays on the same entry and loads it again; from the middle the index
// moves by one.
void TestViewer::prevNextReloadAtTheEnds_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    QTest::newRow("previous from the first") << false << 0 << 0;
    QTest::newRow("next from the last") << true << 2 << 2;
    QTest::newRow("previous from the middle") << false << 1 << 0;
    QTest::newRow("next from the middle") << true << 1 << 2;
}

void TestViewer::prevNextReloadAtTheEnds()
{
    QFETCH(bool, forward);
    QFETCH(int, start);
    QFETCH(int, expected);

    // Written before makeView(), because the viewer takes its initial speed from the settings at
    // construction.
    RvSettings().write(RvSettings::InitialSpeed, 5);
    const QStringList queue = {writeScript(m_dir, "a.txt", 20, {3, 9}),
                               writeScript(m_dir, "b.txt", 21, {3, 9}),
                               writeScript(m_dir, "c.txt", 22, {3, 9})};
    makeView();
    m_view->promptQueue(queue, start);
    RvTextMapper *mapper = m_view->mapper;

    // Move away from the top and change the speed, then reload.
    QTest::keyClick(m_view, Qt::Key_Right);
    QTest::keyClick(m_view, Qt::Key_Down);
    QVERIFY(!m_view->controlsAreShown());
    // Makes sure the keys really moved the text; otherwise the check after the reload would pass
    // without a reload.
    QVERIFY(!atTopPlacement(mapper));

    if (forward)
        m_view->nextScript();
    else
        m_view->prevScript();

    QCOMPARE(m_view->currentScript(), expected);
    QVERIFY(m_view->controlsAreShown());
    QVERIFY(atTopPlacement(mapper));
    RvStateLocker lock(mapper->stateLock);
    // The scripts have 20, 21 and 22 lines, so the count confirms which one was loaded.
    QCOMPARE(mapper->lineCount, 20 + expected);
    QVERIFY(!mapper->running);
    QVERIFY(!mapper->clockStarted);
    QCOMPARE(mapper->step, -1);
    // Speed 5 gives a tick 500 shorter than speed 0: 1100 - 5 * 100 = 600. The speed changed by
    // key press has not survived the reload.
    QCOMPARE(mapper->tick, 600);
}

void TestViewer::pauseButtons()
{
    const QString path = writeScript(m_dir, "a.txt", 20, {5});
    makeView();
    m_view->promptQueue({path}, 0);
    RvTextMapper *mapper = m_view->mapper;
    // No worker pass between the jump and the pause.
    mapper->hide();

    // Bottom: the last display line at the reading line, paused, buttons shown.
    QTest::keyClick(m_view, Qt::Key_Space);
    QVERIFY(mapper->running);
    // Hidden by hand, so that finding them shown afterwards proves that bottomOfScript() did it.
    m_view->showControls(false);
    m_view->bottomOfScript();
    {
        RvStateLocker lock(mapper->stateLock);
        QCOMPARE(mapper->scrollY, mapper->lineHeight);
        QCOMPARE(mapper->firstLine, mapper->lineCount - mapper->readingY / mapper->lineHeight - 1);
        QVERIFY(!mapper->running);
    }
    QVERIFY(m_view->controlsAreShown());

    // The buttons are clicked like any tool button.
    QTest::mouseClick(buttonWithTip(m_view, TopTip), Qt::LeftButton);
    QVERIFY(atTopPlacement(mapper));
    QVERIFY(m_view->controlsAreShown());

    // textDone() brings the buttons back.
    m_view->showControls(false);
    // Emits the signal by name, without prompting to the real end of the script.
    QMetaObject::invokeMethod(mapper, "textDone", Qt::DirectConnection);
    // Retries while events are processed, so it holds whether the viewer's slot is called directly
    // or through the event queue.
    QTRY_VERIFY(m_view->controlsAreShown());

    QTest::mouseClick(buttonWithTip(m_view, MenuTip), Qt::LeftButton);
    QVERIFY(!m_view->isVisible());
    QVERIFY(!mapper->isVisible());
    QVERIFY(!mapper->isWorkerRunning());
    QVERIFY(!m_view->controlsAreShown());
    // Ending the prompting keeps the queue, so the same scripts can be prompted again.
    QCOMPARE(m_view->scriptQueue(), QStringList{path});

    // Closed by the window manager: prompting ends as through the menu button.
    m_view->promptQueue({path}, 0);
    QVERIFY(mapper->isVisible());
    QTRY_VERIFY(mapper->isWorkerRunning());
    QVERIFY(m_view->close());
    QVERIFY(!m_view->isVisible());
    QVERIFY(!mapper->isVisible());
    QVERIFY(!mapper->isWorkerRunning());
}

void TestViewer::promptingAgainRestartsWorker()
{
    const QString path = writeScript(m_dir, "a.txt", 20);
    makeView();
    m_view->promptQueue({path}, 0);
    QVERIFY(m_view->mapper->isVisible());
    QTRY_VERIFY(m_view->mapper->isWorkerRunning());

    // Does the same as the menu button: hides the view and stops the worker, which the next
    // promptQueue() has to start anew.
    m_view->donePrompting();
    QVERIFY(!m_view->isVisible());
    QVERIFY(!m_view->mapper->isWorkerRunning());

    m_view->promptQueue({path}, 0);
    QVERIFY(m_view->isVisible());
    QVERIFY(m_view->isFullScreen());
    QTRY_VERIFY(m_view->mapper->isWorkerRunning());
    QVERIFY(m_view->controlsAreShown());
}

void TestViewer::settingsTakeEffectAtNextLoad()
{
    const QString path = writeScript(m_dir, "a.txt", 20);
    makeView();
    m_view->promptQueue({path}, 0);
    RvTextMapper *mapper = m_view->mapper;
    QVERIFY(mapper->promptHelper);
    const int panel = mapper->helperWidth;
    QVERIFY(panel > 0);

    // Changes only the viewer's copies of the settings. The mapper keeps its own values until a
    // load hands the new ones over, as the two comparisons below show.
    m_view->promptHelper = false;
    m_view->initialSpeed = 20;
    m_view->hMirror = true;
    QCOMPARE(mapper->helperWidth, panel);
    QCOMPARE(mapper->step, -1);

    // Going to the top moves the text but loads nothing, so the panel keeps its width.
    m_view->topOfScript();
    QCOMPARE(mapper->helperWidth, panel);

    // The queue has one entry, so this loads the same script again, and that load applies the
    // changed settings.
    m_view->nextScript();
    RvStateLocker lock(mapper->stateLock);
    QVERIFY(!mapper->promptHelper);
    QCOMPARE(mapper->helperWidth, 0);
    // Above speed 10 the step grows instead of the tick shrinking: speed 20 is 20 - 10 = 10 pixels
    // per pass at tick 1.
    QCOMPARE(mapper->step, -10);
    QCOMPARE(mapper->tick, 1);
}

void TestViewer::paintCopiesTheFrame_data()
{
    QTest::addColumn<bool>("panel");

    QTest::newRow("panel on") << true;
    QTest::newRow("panel off") << false;
}

void TestViewer::paintCopiesTheFrame()
{
    QFETCH(bool, panel);

    RvSettings().write(RvSettings::PromptHelper, panel);
    const QString path = writeScript(m_dir, "a.txt", 20, {2});
    makeView();
    m_view->promptQueue({path}, 0);
    RvTextMapper *mapper = m_view->mapper;
    // A still frame: no worker renders between the grab and the comparison.
    mapper->hide();
    // The settings dialog's change does not reach the frames before the next load.
    m_view->promptHelper = !panel;

    const QImage shot = m_view->grab().toImage();
    RvStateLocker lock(mapper->stateLock);
    QCOMPARE(mapper->promptHelper, panel);
    // With the panel on, the page starts to the right of it, so page column x is found at left + x
    // in the shot. With the panel off the offset is 0.
    const int left = mapper->helperWidth;
    QCOMPARE(left > 0, panel);
    // The point at (12, readingY + 25) lies inside the cue arrow, so at least one compared pixel
    // differs from the plain background.
    const QList<QPoint> pagePoints = {
            {0, 0}, {12, mapper->readingY + 25}, {40, 400}, {mapper->textWidth - 5, 300}};
    for (const QPoint &p : pagePoints) {
        // The shot has the size of the view, which may be smaller than the frame; points outside
        // it cannot be compared.
        if (left + p.x() < shot.width() && p.y() < shot.height())
            QCOMPARE(pixel(shot, left + p.x(), p.y()), pixel(mapper->pageImage, p.x(), p.y()));
    }
    if (panel) {
        for (int y : {0, mapper->miniHeight / 2, mapper->miniHeight - 1}) {
            for (int x : {0, left / 2, left - 1})
                QCOMPARE(pixel(shot, x, y), pixel(mapper->miniImage, x, y));
        }
        // These rows cross the speed text on baseline 50, the direction symbol and the script
        // name, whose baseline is 10 above the bottom. The information image lies directly below
        // the miniature, hence the miniHeight offset.
        for (int y : {0, 50, 90, mapper->infoHeight - 12}) {
            for (int x : {0, 12, 50, left - 1})
                QCOMPARE(pixel(shot, x, mapper->miniHeight + y), pixel(mapper->infoImage, x, y));
        }
    }
}

// Before the first layout the mapper's images are null, so there is no frame to copy and the
// view's own black background has to show.
void TestViewer::paintBeforeAnyScriptIsBlack()
{
    makeView();
    m_view->show();
    const QImage shot = m_view->grab().toImage();
    QCOMPARE(pixel(shot, 0, 0), QColor(Qt::black));
    QCOMPARE(pixel(shot, shot.width() / 2, shot.height() / 2), QColor(Qt::black));
    QCOMPARE(pixel(shot, shot.width() - 1, shot.height() - 1), QColor(Qt::black));
}

void TestViewer::warningBox()
{
    makeView();
    QVERIFY(!m_view->isVisible());
    m_view->showWarning(QStringLiteral("Something went wrong"));

    QCOMPARE(m_catcher->boxes.size(), 1);
    const ModalCatcher::Box &box = m_catcher->boxes.first();
    QCOMPARE(box.text, QStringLiteral("Something went wrong"));
    QCOMPARE(box.title, QString());
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okButton);
    // With the view as parent, the modal box belongs to the prompting window.
    QCOMPARE(box.parent, m_view);
    QVERIFY(box.modal);
}

void TestViewer::pausedViewRepaintsOnlyTheClock()
{
    const QString path = writeScript(m_dir, "a.txt", 20, {2});
    makeView();
    m_view->promptQueue({path}, 0);
    QVERIFY(m_view->controlsAreShown());
    RvTextMapper *mapper = m_view->mapper;
    // No worker: the paused passes are run here, one at a time.
    mapper->hide();
    {
        RvStateLocker lock(mapper->stateLock);
        // Starting and pausing at once sets the clock going while the text stands still. The pass
        // that follows draws this state, so later passes find only the clock changed.
        mapper->startRunning();
        mapper->pause();
        mapper->runPass();
    }
    QCoreApplication::processEvents();
    // Together with the event processing above, this uses up repaints still pending from the load,
    // so the recorder starts with none outstanding.
    m_view->repaint();
    PaintRecorder recorder;
    m_view->installEventFilter(&recorder);

    // A pass with nothing changed repaints nothing.
    {
        RvStateLocker lock(mapper->stateLock);
        mapper->runPass();
    }
    // The spy may be created after the pass because textReady arrives through the event loop and
    // not during runPass(). Waiting for it proves that the frame was announced before the absence
    // of repaints is judged.
    QSignalSpy frames(mapper, &RvTextMapper::textReady);
    QVERIFY(frames.wait());
    QCoreApplication::processEvents();
    QVERIFY(recorder.rects.isEmpty());

    // Once the clock has moved on a second, only its row of the panel.
    QString shown;
    {
        RvStateLocker lock(mapper->stateLock);
        shown = elapsedText(mapper->clock.elapsed());
    }
    // The lambda is called anew for each try and drops the lock when it returns, so the lock is
    // not held while events are processed in between.
    QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                RvStateLocker lock(mapper->stateLock);
                return elapsedText(mapper->clock.elapsed()) != shown;
            }(),
            3000);
    {
        RvStateLocker lock(mapper->stateLock);
        mapper->runPass();
    }
    // The repaint follows only after the signal and then the paint event have gone through the
    // event loop.
    QTRY_VERIFY(!recorder.rects.isEmpty());
    RvStateLocker lock(mapper->stateLock);
    // The information image's place in view coordinates: below the miniature and as wide as the
    // panel. A repaint of the page or the miniature would fall outside it.
    const QRect info(0, mapper->miniHeight, mapper->helperWidth, mapper->infoHeight);
    for (const QRect &rect : qAsConst(recorder.rects)) {
        // The height limit rules out a repaint of the whole information image, which would also
        // lie inside the rectangle.
        QVERIFY2(info.contains(rect) && rect.height() < mapper->infoHeight / 4,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())));
    }
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
