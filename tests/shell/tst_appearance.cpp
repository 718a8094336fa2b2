/*
 * Checks that the queue window's appearance controls, the prompting view behind them and the
 * stored settings agree. Each test starts from cleared settings and a new window, presses a button
 * found by its tool tip, answers the dialog if one opens, and then compares the view's state, the
 * settings and the button pictures. Some button states are refreshed only when the window paints,
 * so those tests show the window and force a repaint before they compare.
 */
#include "rvimagebutton.h"
#include "rvnamedimages.h"
#include "rvsettings.h"
#include "rvtextmapper.h"
#include "rvui.h"
#include "rvviewer.h"
#include "shellfixture.h"

#include "modaldriver.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace ShellFixture;

namespace {

// The three mode tables share one index: entry 2, for example, is the tip, the picture "ui_h1v1"
// and the flags {true, true}. Reordering one means reordering all.
const char *const modeTips[] = {
        "Prompt scripts with no mirroring",
        "Prompt scripts using a horizontal mirror",
        "Prompt scripts using a horizontal mirror and vertical mirror",
        "Prompt scripts using a vertical mirror",
};
const char *const modeImages[] = {"ui_h0v0", "ui_h1v0", "ui_h1v1", "ui_h0v1"};
// Horizontal flag first, then vertical.
const bool modeFlags[][2] = {{false, false}, {true, false}, {true, true}, {false, true}};

// The index is the one mapperColor() takes: 0 font, 1 background, 2 cue.
const char *const colorTips[] = {
        "Change the prompting font color",
        "Change the prompting background color",
        "Change the cue and progress-indicator color",
};

// Counts paint events of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not suppress the painting it
        // measures.
        return false;
    }
};

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fontDialog_data();
    void fontDialog();
    void colorDialogs_data();
    void colorDialogs();
    void mirrorButtons_data();
    void mirrorButtons();
    void mirrorButtonsFollowTheView();
    void paintSchedulesNoPaint();
    void settingsDialog_data();
    void settingsDialog();

private:
    QColor mapperColor(int which);
    void checkModeImages(int current);

    RvUI *window = nullptr;
    RvViewer *viewer = nullptr;
    // Button sizes taken right after start-up, by mode index; checkModeImages() compares against
    // them to catch a picture change that resizes a button.
    QSize startSizes[4];
};

void TestAppearance::init()
{
    // Cleared before the window is made, so it starts from the defaults: no mirroring, which is
    // mode 0.
    TestEnv::clearSettings();
    window = makeWindow();
    viewer = window->promptingView();
    for (int i = 0; i < 4; ++i)
        startSizes[i] = buttonWithTip(window, modeTips[i])->size();
}

void TestAppearance::cleanup()
{
    closeAll();
    window = nullptr;
}

QColor TestAppearance::mapperColor(int which)
{
    // The mapper's fields are read under its state lock, which is held until the colour has been
    // copied into the return value.
    RvStateLocker locker(viewer->mapper->stateLock);
    return which == 0   ? viewer->mapper->fgColor
           : which == 1 ? viewer->mapper->bgColor
                        : viewer->mapper->cueColor;
}

// Exactly the current mode's button shows its "_1" picture; all keep their start-up size.
void TestAppearance::checkModeImages(int current)
{
    for (int i = 0; i < 4; ++i) {
        RvImageButton *button = buttonWithTip(window, modeTips[i]);
        const QString name = QString::fromLatin1(modeImages[i]) + (i == current ? "_1" : "_0");
        // Equal cache keys mean that the button holds the very picture findImage() returns, not
        // just one with the same pixels.
        QCOMPARE(button->image().cacheKey(), findImage(name).cacheKey());
        QCOMPARE(button->size(), startSizes[i]);
    }
}

void TestAppearance::fontDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled") << false;
    QTest::newRow("accepted") << true;
}

void TestAppearance::fontDialog()
{
    QFETCH(bool, accept);
    QFont before;
    {
        // The block releases the lock before the button is clicked; the click changes the same
        // state, and the dialog runs while it is being handled.
        RvStateLocker locker(viewer->mapper->stateLock);
        before = viewer->mapper->promptFont;
    }
    QFont shownAtStart;
    // The answer must be in place before the click, because the click does not return until the
    // modal dialog has closed. The captured locals outlive it for the same reason.
    ModalDriver::onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        QVERIFY(dialog);
        shownAtStart = dialog->currentFont();
        if (accept) {
            dialog->setCurrentFont(QFont("Liberation Serif", 72));
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    buttonWithTip(window, "Change the prompting font")->click();

    // The dialog has to open on the font in use, whether or not it is then accepted.
    QCOMPARE(shownAtStart.pointSize(), before.pointSize());
    QFont after;
    {
        RvStateLocker locker(viewer->mapper->stateLock);
        after = viewer->mapper->promptFont;
    }
    const RvSettings settings;
    if (accept) {
        QCOMPARE(after.family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(settings.readString(RvSettings::FontName), QStringLiteral("Liberation Serif"));
    } else {
        QCOMPARE(after, before);
        // The settings were cleared in init(), so after a cancel the font name still reads as the
        // default.
        QCOMPARE(settings.readString(RvSettings::FontName), QStringLiteral("Arial"));
    }
}

void TestAppearance::colorDialogs_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("accept");
    for (int which = 0; which < 3; ++which) {
        QTest::addRow("%s, cancelled", colorTips[which]) << which << false;
        QTest::addRow("%s, accepted", colorTips[which]) << which << true;
    }
}

void TestAppearance::colorDialogs()
{
    QFETCH(int, which);
    QFETCH(bool, accept);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QColor before = mapperColor(which);
    // An arbitrary colour, given to all three buttons; the accepted rows rely on it differing from
    // the start colour.
    const QColor chosen(12, 34, 56);

    QColor shownAtStart;
    ModalDriver::onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog);
        shownAtStart = dialog->currentColor();
        if (accept) {
            dialog->setCurrentColor(chosen);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    RvImageButton *button = buttonWithTip(window, colorTips[which]);
    button->click();

    QCOMPARE(shownAtStart, before);
    QCOMPARE(mapperColor(which), accept ? chosen : before);
    // The button shows the engine's colour from the window's next paint on.
    window->repaint();
    QCOMPARE(button->palette().color(QPalette::Button), accept ? chosen : before);
}

void TestAppearance::mirrorButtons_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 4; ++mode)
        QTest::newRow(modeTips[mode]) << mode;
}

void TestAppearance::mirrorButtons()
{
    QFETCH(int, mode);
    // Mode 0 is the start state, so its row covers pressing the button of a mode that is already
    // on.
    checkModeImages(0);
    buttonWithTip(window, modeTips[mode])->click();
    QCOMPARE(viewer->hMirror, modeFlags[mode][0]);
    QCOMPARE(viewer->vMirror, modeFlags[mode][1]);
    // Opened after the click, to see what the click stored and not only what the view holds.
    const RvSettings settings;
    QCOMPARE(settings.readBool(RvSettings::HorizontalMirror), modeFlags[mode][0]);
    QCOMPARE(settings.readBool(RvSettings::VerticalMirror), modeFlags[mode][1]);
    checkModeImages(mode);

    // The current mode's button again: nothing changes.
    buttonWithTip(window, modeTips[mode])->click();
    checkModeImages(mode);
    // And back to none.
    buttonWithTip(window, modeTips[0])->click();
    checkModeImages(0);
}

void TestAppearance::mirrorButtonsFollowTheView()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // As the view's mirror keys do: the buttons follow at the window's next paint.
    viewer->setMirror(true, true);
    window->repaint();
    // Both flags true is index 2 of the mode tables; the later false and true pair is index 3.
    checkModeImages(2);
    viewer->setMirror(false, true);
    window->repaint();
    checkModeImages(3);
}

void TestAppearance::paintSchedulesNoPaint()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Colour and mirror are changed first, so that the buttons have had something to follow. The
    // repaint and the event run then use up the updates this causes before counting starts.
    viewer->setBGColor(QColor(40, 50, 60));
    viewer->setMirror(true, false);
    window->repaint();
    QCoreApplication::processEvents();

    PaintCounter counter;
    // findChildren() returns descendants only, so the window itself is added.
    const QList<QWidget *> watched = window->findChildren<QWidget *>() << window;
    for (QWidget *w : watched)
        w->installEventFilter(&counter);
    window->repaint();
    // repaint() paints at once, so these are the paints asked for. A paint handler that called
    // update() would add more during the wait below, and could keep the window repainting without
    // end.
    const int direct = counter.paints;
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, direct); // nothing further was scheduled
    for (QWidget *w : watched)
        w->removeEventFilter(&counter);
}

void TestAppearance::settingsDialog_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestAppearance::settingsDialog()
{
    QFETCH(bool, ok);
    // Written after the window was built, so the view has not read this 30. The dialog reads it
    // when it opens and its slider stops at 25.
    RvSettings().write(RvSettings::InitialSpeed, 30);
    buttonWithTip(window, "Change the settings for this software")->click();
    // This dialog does not block the click as the font and colour dialogs do, so it can be driven
    // directly from here.
    QWidget *dialog = QApplication::activeModalWidget();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings"));
    auto *slider = dialog->findChild<QSlider *>();
    QCOMPARE(slider->value(), 25);

    // A click flips a box: vertical mirror goes from off to on, the prompt helper from on to off.
    // The horizontal box stays untouched, so hMirror must remain false either way.
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->text() == QLatin1String("Verticall Mirror")
            || box->text() == QLatin1String("Display Prompt-Helper"))
            box->click();
    }
    slider->setValue(7);
    for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
        if (button->text() == (ok ? QLatin1String("OK") : QLatin1String("Cancel")))
            button->click();
    }

    // OK: the view's fields follow at once and so do the mirror buttons; Cancel: nothing.
    QCOMPARE(viewer->hMirror, false);
    QCOMPARE(viewer->vMirror, ok);
    QCOMPARE(viewer->promptHelper, !ok);
    // After Cancel the view keeps its start value 0, not the stored 30 or the 25 shown.
    QCOMPARE(viewer->initialSpeed, ok ? 7 : 0);
    // Vertical mirroring alone is mode 3.
    checkModeImages(ok ? 3 : 0);
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
