/*
 * Tests what the program does from launch to closing: the command-line argument, window placement
 * and buttons, the licence agreement, damaged settings, prompting, and the question about unsaved
 * editors. Settings are cleared before each data row and windows closed after it, so rows do not
 * feed each other. A modal dialog holds up the call that opens it, so a ModalDriver callback is
 * registered before the step that may raise one, and what it notes in local variables is checked
 * once that call returns. Where the agreement raised by the RvUI constructor matters, the window
 * is built directly instead of through makeWindow().
 */
#include "queuelayout.h"
#include "rvedit.h"
#include "rvimagebutton.h"
#include "rvnamedimages.h"
#include "rvsettings.h"
#include "rvstartup.h"
#include "rvtextmapper.h"
#include "rvui.h"
#include "rvviewer.h"
#include "shellfixture.h"

#include "modaldriver.h"
#include "testenv.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QDir>
#include <QMutexLocker>
#include <QSettings>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ShellFixture;

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Found by name through setUrlHandler(), so the slot has to keep this name and its single QUrl
    // argument.
    void open(const QUrl &url) { urls.append(url); }
};

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnv::clearSettings(); }
    // Qt Test runs this after each data row, even one whose check failed and returned early, so
    // the tests can leave windows made with new to closeAll().
    void cleanup() { closeAll(); }

    void argument_data();
    void argument();
    void windowOrigin_data();
    void windowOrigin();
    void window();
    void buttons_data();
    void buttons();
    void agreement_data();
    void agreement();
    void helpAndWebPage();
    void promptEmptyQueue();
    void promptFromCurrent_data();
    void promptFromCurrent();
    void aboutTwice();
    void hostileSettingsStartReadable_data();
    void hostileSettingsStartReadable();
    void closingAsksModifiedEditors_data();
    void closingAsksModifiedEditors();
};

void TestStartup::argument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    // talk.rvl, TALK.RVL and talk.rvl.txt exist as queue files holding two paths.
    const QStringList loaded{"/s/one.txt", "/s/two.txt"};
    // The three queue files hold the same text, so the result shows how the name was judged:
    // talk.rvl and talk.rvl.txt are loaded, whereas TALK.RVL is queued as a script. Case counts,
    // and .rvl need not stand at the end.
    QTest::newRow("talk.rvl") << QStringList{"velora", "talk.rvl"} << loaded;
    QTest::newRow("TALK.RVL") << QStringList{"velora", "TALK.RVL"} << QStringList{"TALK.RVL"};
    QTest::newRow("talk.rvl.txt") << QStringList{"velora", "talk.rvl.txt"} << loaded;
    QTest::newRow("talk.txt") << QStringList{"velora", "talk.txt"} << QStringList{"talk.txt"};
    QTest::newRow("second argument ignored")
            << QStringList{"velora", "talk.txt", "talk.rvl"} << QStringList{"talk.txt"};
    // A path that does not exist goes into the queue as given; it is not dropped at this point.
    QTest::newRow("missing script still queued")
            << QStringList{"velora", "/no/such.txt"} << QStringList{"/no/such.txt"};
    QTest::newRow("none") << QStringList{"velora"} << QStringList();
}

void TestStartup::argument()
{
    QFETCH(QStringList, arguments);
    // The files are written under dir.path() while the rows name them without a folder, so dir has
    // to be the current directory when openStartupArgument() runs.
    WorkingDir dir;
    for (const char *name : {"talk.rvl", "TALK.RVL", "talk.rvl.txt"})
        writeFile(dir.path() + "/" + name, "/s/one.txt\n/s/two.txt\n");
    RvUI *window = makeWindow();
    openStartupArgument(window, arguments);
    QTEST(window->queue(), "expected");
}

void TestStartup::windowOrigin_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QPoint>("origin");
    // For the 507 x 405 window each half is truncated before subtracting: 1024 / 2 - 507 / 2 = 512
    // - 253 = 259, and 768 / 2 - 405 / 2 = 384 - 202 = 182. Halving the difference instead would
    // give 517 / 2 = 258.
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(259, 182);
    QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(387, 310);
    QTest::newRow("800x600") << QSize(800, 600) << QPoint(147, 98);
    QTest::newRow("two screens, 2048x768") << QSize(2048, 768) << QPoint(771, 182);
    // 1025 / 2 is 512 and 769 / 2 is 384, so the odd pixel changes nothing against 1024x768.
    QTest::newRow("odd sizes truncate") << QSize(1025, 769) << QPoint(259, 182);
}

void TestStartup::windowOrigin()
{
    QFETCH(QSize, desktop);
    QTEST(QueueLayout::windowOrigin(desktop), "origin");
}

void TestStartup::window()
{
    RvUI *window = makeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Velora 2.1"));
    // Centred on the whole desktop, all screens together (259, 182 on one 1024 x 768 screen;
    // 771, 182 on two side by side).
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    QCOMPARE(window->geometry(), QRect(QueueLayout::windowOrigin(desktop), QSize(507, 405)));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(window->minimumSize(), QSize(507, 405));
    QCOMPARE(window->maximumSize(), QSize(507, 405));
    QCOMPARE(window->queueListWidget()->geometry(), QRect(10, 100, 193, 272));
    QVERIFY(window->queue().isEmpty());
    // One for each row of buttons_data(); a further button needs a row there and a higher count
    // here.
    QCOMPARE(window->findChildren<RvImageButton *>().size(), 26);
    // The prompting view was made and hidden again before the window appears.
    QVERIFY(window->promptingView());
    QVERIFY(!window->promptingView()->isVisible());
}

void TestStartup::buttons_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("image");

    QTest::newRow("prompt") << "Start prompting the scripts in the queue"
                            << "ui_prompt";
    QTest::newRow("quit") << "Close this application"
                          << "ui_quit";
    QTest::newRow("help") << "View the manual"
                          << "ui_help";
    QTest::newRow("about") << "View info about this application"
                           << "ui_about";
    QTest::newRow("web") << "Visit " + webSiteName() << "ui_web";
    // Of the four mirror buttons only this one expects a picture ending in _1: init() has cleared
    // the settings, so the window starts without mirroring.
    QTest::newRow("h0v0") << "Prompt scripts with no mirroring"
                          << "ui_h0v0_1";
    QTest::newRow("h1v0") << "Prompt scripts using a horizontal mirror"
                          << "ui_h1v0_0";
    QTest::newRow("h1v1") << "Prompt scripts using a horizontal mirror and vertical mirror"
                          << "ui_h1v1_0";
    QTest::newRow("h0v1") << "Prompt scripts using a vertical mirror"
                          << "ui_h0v1_0";
    QTest::newRow("font") << "Change the prompting font"
                          << "ui_font";
    QTest::newRow("font color") << "Change the prompting font color"
                                << "ui_font_color";
    QTest::newRow("bg color") << "Change the prompting background color"
                              << "ui_bg_color";
    QTest::newRow("cue color") << "Change the cue and progress-indicator color"
                               << "ui_cue_color";
    QTest::newRow("add") << "Add a script to the script queue"
                         << "ui_add";
    QTest::newRow("paste") << "Paste a script to the script queue"
                           << "ui_paste";
    QTest::newRow("remove") << "Remove the selected script from the script queue"
                            << "ui_remove";
    QTest::newRow("cut") << "Cut the selected script from the script queue"
                         << "ui_cut";
    QTest::newRow("up") << "Move the selected script up in the script queue"
                        << "ui_move_up";
    QTest::newRow("top") << "Move the selected script to the top of the script queue"
                         << "ui_first";
    QTest::newRow("down") << "Move the selected script down in the script queue"
                          << "ui_move_down";
    QTest::newRow("bottom") << "Move the selected script to the bottom of the script queue"
                            << "ui_last";
    QTest::newRow("load") << "Load a previously saved script queue"
                          << "ui_load";
    QTest::newRow("save") << "Save the current script queue for future use"
                          << "ui_save";
    QTest::newRow("edit") << "Edit the selected script"
                          << "ui_edit";
    QTest::newRow("new") << "Create a new script and start editing it"
                         << "ui_new";
    QTest::newRow("settings") << "Change the settings for this software"
                              << "ui_settings";
}

void TestStartup::buttons()
{
    QFETCH(QString, tip);
    QFETCH(QString, image);
    RvUI *window = makeWindow();
    RvImageButton *button = buttonWithTip(window, tip);
    QVERIFY(button);
    // Each picture at 1:1, filling the button (its place: tst_layout).
    QCOMPARE(button->size(), findImage(image).size());
    // Equal cache keys mean that the button shares the very image findImage() returns; a copy with
    // the same pixels but its own data would fail.
    QCOMPARE(button->image().cacheKey(), findImage(image).cacheKey());
    // Clicking a button must not take the keyboard focus from the widget that has it.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestStartup::agreement_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("answer"); // how the dialog is left; empty: it must not come
    QTest::addColumn<QVariant>("after");

    // An invalid QVariant in the stored column means that the key is not written at all. In the
    // after column it means that no choice was made, and reading the setting is then expected to
    // give false.
    QTest::newRow("absent, accepted") << QVariant() << "Accept" << QVariant(true);
    QTest::newRow("absent, declined") << QVariant() << "Decline" << QVariant(false);
    QTest::newRow("absent, closed") << QVariant() << "close" << QVariant();
    QTest::newRow("declined before, comes again") << QVariant(false) << "Accept" << QVariant(true);
    QTest::newRow("accepted before") << QVariant(true) << "" << QVariant(true);
}

void TestStartup::agreement()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, answer);
    QFETCH(QVariant, after);
    if (stored.isValid())
        RvSettings().write(RvSettings::LicenseAccept, stored);

    bool shown = false;
    bool windowVisibleMeanwhile = true;
    QWidget *modalSeen = nullptr;
    // Registered first because the agreement comes up inside the constructor below, which does not
    // return until the dialog is left.
    ModalDriver::onNext([&](QWidget *modal) {
        modalSeen = modal;
        shown = true;
        // A dialog without a parent counts as having no visible window behind it.
        windowVisibleMeanwhile = modal->parentWidget() && modal->parentWidget()->isVisible();
        if (answer == QLatin1String("close")) {
            modal->close();
            return;
        }
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text() == answer)
                button->click();
        }
    });
    auto *window = new RvUI;
    if (answer.isEmpty()) {
        // Nothing came: let the poll meet a dialog of its own so it ends here.
        QMessageBox box;
        box.setModal(true);
        box.show();
        // QTRY_VERIFY runs the event loop until the callback has met a modal window. Had the
        // agreement come up in the constructor, modalSeen would hold that dialog and the
        // comparison with box would fail.
        QTRY_VERIFY(modalSeen);
        box.close();
        QCOMPARE(modalSeen, &box);
        // The callback has set this for the test's own box, but below it stands for the agreement
        // only.
        shown = false;
    }

    QCOMPARE(shown, !answer.isEmpty());
    if (shown)
        QVERIFY(!windowVisibleMeanwhile); // answered before the window comes up
    const QVariant value = RvSettings().readBool(RvSettings::LicenseAccept);
    QCOMPARE(value, after.isValid() ? after : QVariant(false));
    window->show();
    QVERIFY(window->isVisible());
}

void TestStartup::helpAndWebPage()
{
    WorkingDir dir;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    // Both web schemes are caught, so the test does not depend on which one webAddress() uses.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    RvUI *window = makeWindow();

    buttonWithTip(window, "View the manual")->click();
    buttonWithTip(window, "Visit " + webSiteName())->click();

    // The handlers go before the first check, because a failed QCOMPARE returns at once and would
    // leave them registered for a catcher that no longer exists.
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls.at(0).toString(), "file://" + dir.path() + "/help/index.html");
    QCOMPARE(catcher.urls.at(1), QUrl(webAddress()));
    QVERIFY(!webSiteName().isEmpty());
}

void TestStartup::promptEmptyQueue()
{
    RvUI *window = makeWindow();
    QString warning;
    ModalDriver::onNext([&](QWidget *modal) {
        warning = qobject_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    buttonWithTip(window, "Start prompting the scripts in the queue")->click();
    QCOMPARE(warning, QStringLiteral("You must add file(s) to the script queue before prompting."));
}

void TestStartup::promptFromCurrent_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("prompted");
    QTest::newRow("no current entry starts the first") << -1 << 0;
    QTest::newRow("current entry") << 1 << 1;
}

void TestStartup::promptFromCurrent()
{
    QFETCH(int, current);
    WorkingDir dir;
    RvUI *window = makeWindow();
    for (const char *name : {"/one.txt", "/two.txt"}) {
        writeFile(dir.path() + name, "*A line to prompt.\n");
        window->luAdd(dir.path() + name);
    }
    // Set explicitly, so the result does not depend on what adding the scripts made current; -1
    // leaves the list without a current entry.
    window->queueListWidget()->setCurrentRow(current);

    buttonWithTip(window, "Start prompting the scripts in the queue")->click();
    RvViewer *viewer = window->promptingView();
    QVERIFY(viewer->isVisible());
    QTEST(viewer->currentScript(), "prompted");
    QCOMPARE(viewer->scriptQueue(), window->queue());

    // The view works on its own copy: the queue can change meanwhile.
    window->luRemove();
    QCOMPARE(viewer->scriptQueue().size(), 2);
    viewer->donePrompting();
    QVERIFY(!viewer->isVisible());
}

void TestStartup::aboutTwice()
{
    RvUI *window = makeWindow();
    // Taken after makeWindow(), so that the program's own windows are left out and only what the
    // clicks open is counted.
    const QWidgetList before = QApplication::topLevelWidgets();
    RvImageButton *about = buttonWithTip(window, "View info about this application");
    about->click();
    about->click();
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!before.contains(w) && w->isVisible() && w->size() == findImage("about").size())
            ++shown;
    }
    // Each click opens a window of its own; the second neither reuses nor closes the first.
    QCOMPARE(shown, 2);
}

void TestStartup::hostileSettingsStartReadable_data()
{
    QTest::addColumn<QString>("file"); // "pipe" or "folder" in place of the settings file
    QTest::addColumn<QVariant>("value"); // else stored for every colour and the font size

    // -1 and 100000 lie outside the 0 to 255 of a colour channel, and "lots" is no number at all.
    // Every row has to end with the same white text on black.
    QTest::newRow("negative") << "" << QVariant(-1);
    QTest::newRow("huge") << "" << QVariant(100000);
    QTest::newRow("garbage") << "" << QVariant("lots");
    QTest::newRow("pipe") << "pipe" << QVariant();
    QTest::newRow("folder") << "folder" << QVariant();
}

// Whatever the settings file holds, the program comes up with a prompt that can be read:
// text that stands out from the background, lines that fit on the screen.
void TestStartup::hostileSettingsStartReadable()
{
    QFETCH(QString, file);
    QFETCH(QVariant, value);
    QString path;
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                        QString::fromLatin1(RvSettings::organisationDomain()),
                        QString::fromLatin1(RvSettings::productName()));
        // Keeps the agreement away in the rows that leave the settings file in place; the pipe and
        // folder rows lose this entry together with the file.
        store.setValue(QString::fromLatin1(RvSettings::LicenseAccept), true);
        if (value.isValid()) {
            for (const char *key :
                 {RvSettings::FGColorR, RvSettings::FGColorG, RvSettings::FGColorB,
                  RvSettings::BGColorR, RvSettings::BGColorG, RvSettings::BGColorB,
                  RvSettings::CueColorR, RvSettings::CueColorG, RvSettings::CueColorB,
                  RvSettings::FontSize}) {
                store.setValue(QString::fromLatin1(key), value);
            }
        }
        // Puts the file on disk, which the pipe and folder rows need: QFile::remove() below fails
        // when there is nothing to remove.
        store.sync();
        path = store.fileName();
    }
    const QByteArray native = QFile::encodeName(path);
    std::thread writer;
    if (!file.isEmpty()) {
        QVERIFY(QFile::remove(path));
        if (file == "pipe") {
            QVERIFY(::mkfifo(native.constData(), 0600) == 0);
            // Had start-up opened the pipe only to read, it would read black text; opened to
            // read and write, it would wait for ever, until the test's time limit.
            writer = std::thread([native] {
                // Opening a pipe for writing blocks until someone opens it for reading, hence the
                // separate thread.
                const int fd = ::open(native.constData(), O_WRONLY);
                if (fd >= 0) {
                    // These 46 bytes, sent without the closing null, fit in the pipe's buffer, so
                    // write() does not wait for them to be read.
                    const char text[] = "[Appearance]\nFGColorR=0\nFGColorG=0\nFGColorB=0\n";
                    (void)!::write(fd, text, sizeof text - 1);
                    ::close(fd);
                }
            });
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        // Nothing stored can be read, so the agreement comes first.
        ModalDriver::onNext([](QWidget *modal) {
            for (QPushButton *button : modal->findChildren<QPushButton *>()) {
                if (button->text() == "Accept")
                    button->click();
            }
        });
    }

    auto *window = new RvUI;
    if (writer.joinable()) {
        // If start-up never opened the pipe, the writer is still waiting in open(), and this
        // reader releases it. O_NONBLOCK makes the call return at once whether or not a writer is
        // there. The descriptor stays open until join() returns, since writing to a pipe without a
        // reader raises SIGPIPE.
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (reader >= 0)
            ::close(reader);
    }
    // Removing the pipe is also a check: it fails if start-up has left nothing at that path.
    if (file == "pipe")
        QVERIFY(::unlink(native.constData()) == 0);
    else if (file == "folder")
        QVERIFY(QDir().rmdir(path)); // still an empty folder: nothing was written there
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    RvViewer *viewer = window->promptingView();
    QColor text, background;
    int lineHeight = 0;
    {
        // The three values are copied under one hold of the lock, so they belong to the same
        // state; the checks run after it is released.
        QMutexLocker locker(&viewer->mapper->stateLock);
        text = viewer->mapper->fgColor;
        background = viewer->mapper->bgColor;
        lineHeight = viewer->mapper->fontMetrics.height();
    }
    QCOMPARE(text, QColor(255, 255, 255));
    QCOMPARE(background, QColor(0, 0, 0));
    // Less than half the prompt height means that at least two lines fit. A stored font size of
    // 100000 used as it stands would be far too tall.
    QVERIFY2(lineHeight > 0 && lineHeight < viewer->promptHeight() / 2,
             qPrintable(QString::number(lineHeight)));
}

void TestStartup::closingAsksModifiedEditors_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer"); // empty: no question may come
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged editor closes with the program") << false << QString() << true;
    QTest::newRow("changes, keep them") << true << QStringLiteral("&No") << false;
    QTest::newRow("changes, abandon them") << true << QStringLiteral("&Yes") << true;
}

void TestStartup::closingAsksModifiedEditors()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    WorkingDir dir;
    RvUI *window = makeWindow();
    // Sets up what closing the window does to open editors, so it has to come before close().
    closeEditorsAndQuitOnClose(window);
    window->show();
    auto *editor = new RvEdit(dir.path() + QStringLiteral("/talk.txt"));
    editor->show();
    // insertPlainText() marks the document as modified, as typing does; setPlainText() would leave
    // it unmodified and no question would come.
    if (modified)
        editor->findChild<QPlainTextEdit *>()->insertPlainText(QStringLiteral("unsaved words"));

    QString asked;
    if (!answer.isEmpty()) {
        ModalDriver::onNext([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            asked = box->windowTitle();
            for (QAbstractButton *button : box->buttons()) {
                // text() includes the ampersand that marks the shortcut letter, so the answers in
                // the table carry it too.
                if (button->text() == answer)
                    button->click();
            }
        });
    }
    // close() returns false when the close event is refused, so answering No has to leave both the
    // window and the editor open.
    QCOMPARE(window->close(), closed);
    QCOMPARE(window->isVisible(), !closed);
    // The editor is still read here, so closing may hide it but must not delete it at once.
    QCOMPARE(editor->isVisible(), !closed);
    QCOMPARE(asked, answer.isEmpty() ? QString() : QStringLiteral("Close without saving changes?"));
}

// Creates the application object before any test runs, as widgets need one. The test classes are
// declared in a .cpp file, so the moc output is included below it; without that the code behind
// Q_OBJECT would be missing at link time.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
