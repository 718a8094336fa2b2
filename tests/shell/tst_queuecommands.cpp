/*
 * Drives the main window's script queue as a user would and checks what each command leaves
 * behind: the queue's paths, the texts in the list widget, the current row, the stored last
 * directory, and the files and clipboard involved. A test gets its own window on cleared settings,
 * fills the queue, triggers a command by a button's tooltip or a direct call, then compares the
 * results. Commands that open a dialog or message box block until it is answered, so the answer is
 * registered with ModalDriver before the command runs. Tests that touch files work below a
 * WorkingDir, whose scratch path is where pasted text lands.
 */
#include "rvedit.h"
#include "rvimagebutton.h"
#include "rvscriptarea.h"
#include "rvsettings.h"
#include "rvstartup.h"
#include "rvui.h"
#include "rvviewer.h"
#include "shellfixture.h"

#include "modaldriver.h"
#include "testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ShellFixture;

class TestQueueCommands : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every test function and, for tests with a _data table,
    // around every row, so no queue entry or setting carries over from one row to the next.
    void init();
    void cleanup();

    void add_data();
    void add();
    void addFromDialog();
    void addCancelled();
    void load();
    void loadUnreadable();
    void save_data();
    void save();
    void saveCancelled();

    void moves_data();
    void moves();
    void remove_data();
    void remove();

    void pasteTwice();
    void pasteWithoutDataDirectory();
    void cutUnreadable_data();
    void cutUnreadable();
    void lineBreakPathRefused_data();
    void lineBreakPathRefused();
    void cutThenPaste();

    void editCurrentOrEmpty_data();
    void editCurrentOrEmpty();
    void editorSaveJoinsQueue();
    void pasteKeepsTextSavedFromAnEditor();

private:
    // Has to be called before the save it answers, since the save does not return until its dialog
    // is closed.
    static void answerSaveDialog(const QString &path);
    void queue(const QStringList &paths, int current);
    // Reads through a fresh RvSettings, so the tests see the stored value rather than anything the
    // window keeps in memory.
    static QString lastDir() { return RvSettings().readString(RvSettings::LastDir); }

    // Valid only between init and cleanup; a test must not keep it, or items of its list, beyond
    // its own row.
    RvUI *window = nullptr;
};

void TestQueueCommands::init()
{
    // Comes before makeWindow so that the window starts from empty settings instead of a LastDir
    // stored by an earlier test.
    TestEnv::clearSettings();
    window = makeWindow();
}

void TestQueueCommands::cleanup()
{
    closeAll();
    window = nullptr;
}

void TestQueueCommands::queue(const QStringList &paths, int current)
{
    // These are ordinary adds, so a repeated path is dropped and LastDir changes as well. Pass
    // distinct paths, or current will not match the position in the argument.
    for (const QString &path : paths)
        window->luAdd(path);
    // Set after the adds, when the row exists. With -1 Qt leaves no row current, which the tests
    // use for the case of nothing selected.
    window->queueListWidget()->setCurrentRow(current);
}

// Adds made without a dialog, as from the command line, a paste or an editor's save.
void TestQueueCommands::add_data()
{
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<QStringList>("expected");
    // What the list widget displays: the file name without its directory. Two entries may
    // therefore look alike while their paths differ, as with /x/intro.txt and /y/intro.txt.
    QTest::addColumn<QStringList>("shown");
    // Directory of the last path that was accepted, not of the last one tried. Adding /s/a.txt,
    // /t/b.txt and /s/a.txt again leaves /t, because the third add is refused.
    QTest::addColumn<QString>("lastDir");

    QTest::newRow("duplicate keeps the first")
            << QStringList{"/s/a.txt", "/t/b.txt", "/s/a.txt"}
            << QStringList{"/s/a.txt", "/t/b.txt"} << QStringList{"a.txt", "b.txt"} << "/t";
    QTest::newRow("case is significant")
            << QStringList{"/s/a.txt", "/s/A.txt"} << QStringList{"/s/a.txt", "/s/A.txt"}
            << QStringList{"a.txt", "A.txt"} << "/s";
    // A path without a directory part is kept as given, not made absolute, and its directory is
    // stored as a single dot.
    QTest::newRow("bare name") << QStringList{"a.txt"} << QStringList{"a.txt"}
                               << QStringList{"a.txt"} << ".";
    QTest::newRow("same name, two directories") << QStringList{"/x/intro.txt", "/y/intro.txt"}
                                                << QStringList{"/x/intro.txt", "/y/intro.txt"}
                                                << QStringList{"intro.txt", "intro.txt"} << "/y";
    QTest::newRow("refused add leaves the directory")
            << QStringList{"/one/a.txt", "/two/b.txt", "/one/a.txt"}
            << QStringList{"/one/a.txt", "/two/b.txt"} << QStringList{"a.txt", "b.txt"} << "/two";
}

void TestQueueCommands::add()
{
    QFETCH(QStringList, adds);
    for (const QString &path : std::as_const(adds))
        window->luAdd(path);
    QTEST(window->queue(), "expected");
    QTEST(listTexts(window), "shown");
    QTEST(lastDir(), "lastDir");
}

void TestQueueCommands::addFromDialog()
{
    WorkingDir dir;
    const QString script = dir.path() + "/talks/opening.txt";
    writeFile(script, "Good evening.\n");
    // Seeds the setting that the dialog should start from; the comparison of startDir below would
    // otherwise have no known folder to expect.
    RvSettings().write(RvSettings::LastDir, dir.path() + "/talks");

    QString startDir;
    // Runs while click() is still blocked in the dialog. Capturing by reference is fine here,
    // because the locals outlive the click. A failing QVERIFY leaves only this lambda, not the
    // test.
    ModalDriver::onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        startDir = dialog->directory().absolutePath();
        dialog->selectFile(script);
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast; the
        // virtual call still reaches the file dialog's own accept().
        static_cast<QDialog *>(dialog)->accept();
    });
    buttonWithTip(window, "Add a script to the script queue")->click();

    QCOMPARE(startDir, dir.path() + "/talks");
    QCOMPARE(window->queue(), QStringList{script});
    QCOMPARE(lastDir(), dir.path() + "/talks");
}

void TestQueueCommands::addCancelled()
{
    window->luAdd("/s/a.txt");
    ModalDriver::onNext([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    window->luAdd();
    QCOMPARE(window->queue(), QStringList{"/s/a.txt"});
    // LastDir still comes from the earlier add of /s/a.txt: a cancelled dialog stores nothing.
    QCOMPARE(lastDir(), QStringLiteral("/s"));
}

void TestQueueCommands::load()
{
    WorkingDir dir;
    const QString file = dir.path() + "/q/monday.rvl";
    // Four lines, the second blank and the last without a line feed, which must still count as an
    // entry.
    writeFile(file, "/s/a.txt\n\n/s/a.txt\n/t/b.txt");
    // An entry that must be gone afterwards: loading replaces the queue instead of appending to
    // it.
    window->luAdd("/old/x.txt");

    window->luLoad(file);

    // Lines are taken as they stand: the blank one is an empty entry, duplicates stay.
    const QStringList expected{"/s/a.txt", "", "/s/a.txt", "/t/b.txt"};
    QCOMPARE(window->queue(), expected);
    QCOMPARE(listTexts(window), (QStringList{"a.txt", "", "a.txt", "b.txt"}));
    QCOMPARE(lastDir(), dir.path() + "/q");
}

void TestQueueCommands::loadUnreadable()
{
    WorkingDir dir;
    queue({"/s/a.txt", "/s/b.txt"}, 0);
    // A queue file that cannot be read still empties the queue and the list, and its directory is
    // still stored as LastDir.
    window->luLoad(dir.path() + "/nowhere/missing.rvl");
    QVERIFY(window->queue().isEmpty());
    QCOMPARE(window->queueListWidget()->count(), 0);
    QCOMPARE(lastDir(), dir.path() + "/nowhere");
}

void TestQueueCommands::save_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the working directory
    // The file expected on disk. The suffix .rvl is added only when the chosen name has no dot,
    // and a dot in a folder name counts too: q/monday becomes q/monday.rvl, but q.old/monday is
    // written as it stands.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("paths");

    const QStringList two{"/s/a.txt", "/t/b.txt"};
    QTest::newRow("no dot gets .rvl") << "q/monday"
                                      << "q/monday.rvl" << two;
    QTest::newRow("dot in a directory") << "q.old/monday"
                                        << "q.old/monday" << two;
    QTest::newRow("own extension kept") << "q/monday.txt"
                                        << "q/monday.txt" << two;
    // Saving nothing still creates the file, with zero bytes, and loading it gives an empty queue
    // rather than one blank entry.
    QTest::newRow("empty queue") << "q/empty.rvl"
                                 << "q/empty.rvl" << QStringList();
    // Entries that trimming, comment syntax or a narrow encoding would damage: outer spaces, a
    // tab, non-ASCII letters, a leading hash, a lone no-break space and a byte order mark inside a
    // path. They must survive the round trip unchanged.
    QTest::newRow("unusual but ordinary paths") << "q/odd.rvl"
                                                << "q/odd.rvl"
                                                << QStringList{" /lead and trail ",
                                                               "/tab\there.txt",
                                                               "/caf\u00e9/\u65e5\u672c.txt",
                                                               "relative/x.txt",
                                                               "#not a comment",
                                                               "/s/a.txt",
                                                               "\u00a0",
                                                               "/\ufeffmark"};
}

void TestQueueCommands::save()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QStringList, paths);
    WorkingDir dir;
    // Creates the folder of the chosen file first, since the save is expected to write into an
    // existing one.
    QDir(dir.path()).mkpath(QFileInfo(dir.path() + "/" + chosen).path());
    for (const QString &path : std::as_const(paths))
        window->luAdd(path);

    // The file dialog resolves the name itself: hand it an absolute one.
    const QString absoluteChosen = dir.path() + "/" + chosen;
    ModalDriver::onNext([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectFile(absoluteChosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    window->luSave();

    const QString target = dir.path() + "/" + written;
    QVERIFY(QFileInfo::exists(target));
    // The file format is one path per line in UTF-8, each closed by a line feed, the last one
    // included. Two entries give "/s/a.txt\n/t/b.txt\n".
    QByteArray expected;
    for (const QString &path : std::as_const(paths))
        expected += path.toUtf8() + '\n';
    QCOMPARE(readFile(target), expected);
    QCOMPARE(lastDir(), QFileInfo(target).path());

    // Loaded again, the queue is exactly the one saved.
    window->luRemove();
    // Loading replaces whatever the queue holds, so the comparison does not depend on what the
    // removal before it took away.
    window->luLoad(target);
    QCOMPARE(window->queue(), paths);
}

void TestQueueCommands::saveCancelled()
{
    WorkingDir dir;
    RvSettings().write(RvSettings::LastDir, dir.path());
    window->luAdd("/s/a.txt");
    // The add has just set LastDir to /s. It is written again so that the last check can tell
    // whether the cancelled save changed it.
    RvSettings().write(RvSettings::LastDir, dir.path());
    ModalDriver::onNext([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    window->luSave();
    // Lists plain files only, so folders in the working directory do not disturb the comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(lastDir(), dir.path());
}

void TestQueueCommands::moves_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("after");
    // The row that is current after the command. The selection follows the moved entry: c moved to
    // the top of a, b, c gives c, a, b with row 0 current, the others keeping their order. A move
    // past either end, or with no current row, changes neither queue nor row.
    QTest::addColumn<int>("currentAfter");

    const QStringList abc{"a", "b", "c"};
    QTest::newRow("up from the middle") << abc << 1 << "up" << QStringList{"b", "a", "c"} << 0;
    QTest::newRow("top from the middle") << abc << 1 << "top" << QStringList{"b", "a", "c"} << 0;
    QTest::newRow("down from the middle") << abc << 1 << "down" << QStringList{"a", "c", "b"} << 2;
    QTest::newRow("bottom from the middle")
            << abc << 1 << "bottom" << QStringList{"a", "c", "b"} << 2;
    QTest::newRow("top from the end") << abc << 2 << "top" << QStringList{"c", "a", "b"} << 0;
    QTest::newRow("bottom from the start")
            << abc << 0 << "bottom" << QStringList{"b", "c", "a"} << 2;
    QTest::newRow("up at the first") << abc << 0 << "up" << abc << 0;
    QTest::newRow("top at the first") << abc << 0 << "top" << abc << 0;
    QTest::newRow("down at the last") << abc << 2 << "down" << abc << 2;
    QTest::newRow("bottom at the last") << abc << 2 << "bottom" << abc << 2;
    QTest::newRow("single entry up") << QStringList{"a"} << 0 << "up" << QStringList{"a"} << 0;
    QTest::newRow("single entry bottom")
            << QStringList{"a"} << 0 << "bottom" << QStringList{"a"} << 0;
    QTest::newRow("no current, up") << abc << -1 << "up" << abc << -1;
    QTest::newRow("no current, down") << abc << -1 << "down" << abc << -1;
    QTest::newRow("no current, bottom") << abc << -1 << "bottom" << abc << -1;
    QTest::newRow("empty queue, down") << QStringList() << -1 << "down" << QStringList() << -1;
}

void TestQueueCommands::moves()
{
    QFETCH(QStringList, before);
    QFETCH(int, current);
    QFETCH(QString, command);
    QFETCH(int, currentAfter);
    queue(before, current);
    // Null for an empty queue. Kept only to be compared by address later, never to be read
    // through, as a rebuilt list would have deleted the item.
    QListWidgetItem *firstItem = window->queueListWidget()->item(0);

    // Buttons are found by tooltip, so rewording a tooltip in the window means changing it here as
    // well.
    const QHash<QString, QString> tips{
            {"up", "Move the selected script up in the script queue"},
            {"top", "Move the selected script to the top of the script queue"},
            {"down", "Move the selected script down in the script queue"},
            {"bottom", "Move the selected script to the bottom of the script queue"},
    };
    buttonWithTip(window, tips.value(command))->click();

    QTEST(window->queue(), "after");
    QTEST(listTexts(window), "after");
    QCOMPARE(window->queueListWidget()->currentRow(), currentAfter);
    // Current and selected are separate states in a QListWidget; the moved entry must have both,
    // or the user would see no highlight on it.
    if (currentAfter >= 0)
        QVERIFY(window->queueListWidget()->item(currentAfter)->isSelected());
    // An unchanged queue could also come from a list that was cleared and refilled with the same
    // texts. The same item address at row 0 shows that it was not.
    if (window->queue() == before && firstItem) // a guarded move leaves the list untouched
        QCOMPARE(window->queueListWidget()->item(0), firstItem);
}

void TestQueueCommands::remove_data()
{
    QTest::addColumn<int>("current");
    // Removal leaves no row current, even when entries remain after the removed one, so this table
    // needs no column for the row.
    QTest::addColumn<QStringList>("after");
    QTest::newRow("middle") << 1 << QStringList{"a", "c"};
    QTest::newRow("last") << 2 << QStringList{"a", "b"};
    QTest::newRow("no current") << -1 << QStringList{"a", "b", "c"};
}

void TestQueueCommands::remove()
{
    QFETCH(int, current);
    queue({"a", "b", "c"}, current);
    buttonWithTip(window, "Remove the selected script from the script queue")->click();
    QTEST(window->queue(), "after");
    QTEST(listTexts(window), "after");
    QCOMPARE(window->queueListWidget()->currentRow(), -1);

    // Nothing is current now, so a second removal changes nothing.
    window->luRemove();
    QTEST(window->queue(), "after");
}

void TestQueueCommands::pasteTwice()
{
    WorkingDir dir;
    window->luAdd("/s/a.txt");
    QApplication::clipboard()->setText("First text.\r\nSecond line");
    window->luPaste();
    // The clipboard text reaches the file as it is, with the CR LF pair kept and no line feed
    // added at the end.
    QCOMPARE(readFile(dir.scratch()), QByteArray("First text.\r\nSecond line"));
    QApplication::clipboard()->setText("Replaced.");
    window->luPaste();

    // Both pastes write the same scratch file, and its path is already queued the second time, so
    // the queue gets one entry for it, not two.
    QCOMPARE(window->queue(), (QStringList{"/s/a.txt", dir.scratch()}));
    QCOMPARE(listTexts(window).last(), QFileInfo(dir.scratch()).fileName());
    QCOMPARE(readFile(dir.scratch()), QByteArray("Replaced."));
    QCOMPARE(lastDir(), dir.path() + "/data");

    // An empty clipboard is pasted like any other: the scratch file is cut down to zero bytes and
    // its entry stays.
    QApplication::clipboard()->clear();
    window->luPaste();
    QCOMPARE(readFile(dir.scratch()), QByteArray());
    QCOMPARE(window->queue().size(), 2);
}

void TestQueueCommands::pasteWithoutDataDirectory()
{
    // The argument false sets up the directory without its data folder, so the scratch file has
    // nowhere to be created.
    WorkingDir dir(false);
    QApplication::clipboard()->setText("Lost?");
    // Stays empty if no box appears, which makes the comparison with the expected text fail.
    QString warning;
    ModalDriver::onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        warning = box->text();
        QCOMPARE(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    window->luPaste();
    QCOMPARE(warning, QStringLiteral("Error: Could not paste from clipboard"));
    QVERIFY(!QFileInfo::exists(dir.scratch()));
    // The scratch path joins the queue even though its file could not be written.
    QCOMPARE(window->queue(), QStringList{dir.scratch()});
}

void TestQueueCommands::cutUnreadable_data()
{
    // Doubles as the file's name in the working directory, except when it starts with a slash:
    // then it is the path itself, as for /dev/zero. Nothing is created for "missing".
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("endless device") << "/dev/zero";
}

// Anything but a regular file of script size is not read: a pipe would block the window until
// something writes to it, a device might never end.
void TestQueueCommands::cutUnreadable()
{
    QFETCH(QString, kind);
    WorkingDir dir;
    QString path = dir.path() + "/" + kind;
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind.startsWith('/'))
        path = kind;

    // A writer on the pipe: had the cut opened it, it would read these words and raise no
    // warning, so the test fails instead of hanging.
    std::thread writer;
    if (kind == "fifo") {
        // The thread gets its own copy of the encoded path. Opening a named pipe for writing
        // blocks until some process or thread opens it for reading, so the thread normally waits
        // in open() during the cut.
        writer = std::thread([native = QFile::encodeName(path)] {
            const int fd = ::open(native.constData(), O_WRONLY);
            if (fd >= 0) {
                (void)!::write(fd, "late words", 10);
                ::close(fd);
            }
        });
    }

    // A known text that the failed cut must not replace.
    QApplication::clipboard()->setText("kept");
    queue({path, "/s/b.txt"}, 0);
    QString warning;
    ModalDriver::onNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        warning = box->text();
        box->accept();
    });
    window->luCut();
    // Has to come before the comparisons: a failing one returns from the test at once, and
    // destroying a thread that is still joinable ends the whole program.
    if (writer.joinable()) {
        // Releases the writer when the cut left the pipe alone.
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        // The non-blocking open for reading succeeds without waiting and lets the writer's open()
        // return. The read end is closed only after the join, since a write to a pipe without a
        // reader raises SIGPIPE.
        writer.join();
        if (reader >= 0)
            ::close(reader);
    }

    QCOMPARE(warning, QStringLiteral("Error: Could not cut script to clipboard"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // The entry leaves the queue although its text could not be copied; only the clipboard is
    // spared.
    QCOMPARE(window->queue(), QStringList{"/s/b.txt"});
}

void TestQueueCommands::cutThenPaste()
{
    WorkingDir dir;
    const QString script = dir.path() + "/talk.txt";
    // The two bytes C3 A9 are one é in UTF-8. The clipboard holds it as a single decoded character
    // and the paste must encode it back to the same two bytes, so the file contents can be
    // compared byte for byte.
    const QByteArray text = "Welcome, everyone. *Tonight we begin.\nCaf\xc3\xa9 at nine.\n";
    writeFile(script, text);
    queue({script, "/s/b.txt"}, 0);

    buttonWithTip(window, "Cut the selected script from the script queue")->click();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(text));
    QCOMPARE(window->queue(), QStringList{"/s/b.txt"});
    QCOMPARE(window->queueListWidget()->currentRow(), -1);

    window->luCut(); // nothing current: no change
    QCOMPARE(window->queue(), QStringList{"/s/b.txt"});

    buttonWithTip(window, "Paste a script to the script queue")->click();
    // The pasted script goes to the end of the queue under the scratch path, not back to its old
    // place or its old file name.
    QCOMPARE(window->queue(), (QStringList{"/s/b.txt", dir.scratch()}));
    QCOMPARE(readFile(dir.scratch()), text);
    QCOMPARE(readFile(script), text); // the cut script's own file is untouched
}

void TestQueueCommands::lineBreakPathRefused_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("lineBreak");
    // Five routes into the queue, each with both line break characters, give ten rows. Another
    // route needs a name here and a branch in the test, where the final else is taken as the
    // paste.
    for (const char *way : {"add", "add dialog", "argument", "editor save", "paste"}) {
        QTest::addRow("%s, LF", way) << way << "\n";
        QTest::addRow("%s, CR", way) << way << "\r";
    }
}

// A saved queue holds one path per line, so a path with a line break would read back as
// several entries: it never enters the queue.
void TestQueueCommands::lineBreakPathRefused()
{
    QFETCH(QString, way);
    QFETCH(QString, lineBreak);
    WorkingDir dir;
    // Gives the queue, the list and LastDir known contents, so that the checks at the end can show
    // that the refusal touched none of them.
    window->luAdd("/s/a.txt");
    // For the paste, the line break is in the working directory, and so in the scratch path.
    const QString folder = dir.path() + "/two" + lineBreak + "lines";
    QVERIFY(QDir().mkpath(folder + "/data"));
    const QString script = folder + "/talk.txt";
    writeFile(script, "Hello.\n");

    QStringList warnings;
    // One driver serves all routes, as the number of boxes differs between them. The fallback
    // collects their texts in the order shown and dismisses any other modal window, so an
    // unexpected dialog cannot hang the test.
    ModalDriver driver;
    driver.setFallback([&warnings](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return ModalDriver::dismiss(modal);
        warnings << box->text();
        box->accept();
    });
    if (way == "add") {
        window->luAdd(script);
    } else if (way == "add dialog") {
        // Takes the file dialog ahead of the fallback, which would dismiss it. The pending count
        // of 0 after the click proves that the dialog was really opened.
        driver.expect([&script](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            dialog->selectFile(script);
            static_cast<QDialog *>(dialog)->accept();
        });
        buttonWithTip(window, "Add a script to the script queue")->click();
        QCOMPARE(driver.pending(), 0);
    } else if (way == "argument") {
        openStartupArgument(window, {"velora", script});
    } else if (way == "editor save") {
        // This editor is not opened through the window, so its fileSaved signal is connected to
        // luAdd here, the step that meets the refusal.
        RvEdit editor(script);
        connect(&editor, &RvEdit::fileSaved, window, &RvUI::luAdd);
        editor.saveFile();
        QCOMPARE(readFile(script), QByteArray("Hello.\n"));
    } else {
        // The scratch path follows the process's working directory, so the directory is changed
        // for the paste alone and set back before the check, which could leave the test early.
        QDir::setCurrent(folder);
        QApplication::clipboard()->setText("Pasted.");
        window->luPaste();
        QDir::setCurrent(dir.path());
        QCOMPARE(readFile(folder + "/" + scratchScriptName), QByteArray("Pasted."));
    }

    const QString refusal = "Error: Could not add a script whose path holds a line break";
    // The editor's save itself succeeds and is reported first; only then does the add refuse the
    // path, giving two boxes where the other routes give one.
    if (way == "editor save")
        QCOMPARE(warnings, (QStringList{"Saved changes to: " + script, refusal}));
    else
        QCOMPARE(warnings, QStringList{refusal});
    QCOMPARE(window->queue(), QStringList{"/s/a.txt"});
    QCOMPARE(listTexts(window), QStringList{"a.txt"});
    QCOMPARE(lastDir(), QStringLiteral("/s"));
}

void TestQueueCommands::editCurrentOrEmpty_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("onCurrent");
    QTest::newRow("current entry") << 1 << true;
    QTest::newRow("no current entry") << -1 << false;
}

void TestQueueCommands::editCurrentOrEmpty()
{
    QFETCH(int, current);
    QFETCH(bool, onCurrent);
    WorkingDir dir;
    const QString script = dir.path() + "/b.txt";
    writeFile(script, "Hello.\n");
    queue({"/s/a.txt", script}, current);

    // Remembers the windows that already exist, so that the editor opened by the click can be told
    // apart from them.
    const QWidgetList before = QApplication::topLevelWidgets();
    buttonWithTip(window, "Edit the selected script")->click();
    QWidget *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!before.contains(w) && w->inherits("RvEdit"))
            editor = w;
    }
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The title is the path being edited. Without a current entry the editor opens under the
    // scratch path, not on the first script of the queue.
    QCOMPARE(editor->windowTitle(), onCurrent ? script : dir.scratch());
}

void TestQueueCommands::editorSaveJoinsQueue()
{
    WorkingDir dir;
    const QString script = dir.path() + "/b.txt";
    writeFile(script, "Hello.\n");
    queue({script}, 0);

    const QWidgetList before = QApplication::topLevelWidgets();
    window->luEdit();
    window->luNewScript();
    QList<QWidget *> editors;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!before.contains(w) && w->inherits("RvEdit"))
            editors.append(w);
    }
    QCOMPARE(editors.size(), 2);
    // QApplication::topLevelWidgets() promises no order, so the editor of the queued script is put
    // first by its title.
    if (editors.at(0)->windowTitle() != script)
        editors.swapItemsAt(0, 1);
    QCOMPARE(editors.at(0)->windowTitle(), script);

    // Saving each editor: the queued script stays one entry, the new one joins at the end
    // under the name asked for.
    const QString named = dir.path() + "/data/new.txt";
    // The queued script already has a name, so its save shows only the box that reports success.
    // The new script's save asks for a file name before that.
    ModalDriver::onNext([](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); });
    // Called by name because the list holds plain QWidget pointers. In the same thread the call
    // runs directly, so the save is finished when it returns.
    QVERIFY(QMetaObject::invokeMethod(editors.at(0), "saveFile"));
    answerSaveDialog(named);
    QVERIFY(QMetaObject::invokeMethod(editors.at(1), "saveFile"));
    // Saving the queued script adds its path again, which is refused as a duplicate; only the new
    // file is appended, and LastDir moves to its folder.
    QCOMPARE(window->queue(), (QStringList{script, named}));
    QCOMPARE(lastDir(), dir.path() + "/data");
}

// Paste keeps the scratch script for pasted text; what a new script's editor saves is never
// replaced by the next Paste.
void TestQueueCommands::pasteKeepsTextSavedFromAnEditor()
{
    WorkingDir dir;
    QApplication::clipboard()->setText("Clipped one.");
    buttonWithTip(window, "Paste a script to the script queue")->click();
    QCOMPARE(window->queue(), QStringList{dir.scratch()});

    const QWidgetList before = QApplication::topLevelWidgets();
    buttonWithTip(window, "Create a new script and start editing it")->click();
    RvEdit *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!before.contains(w) && qobject_cast<RvEdit *>(w))
            editor = qobject_cast<RvEdit *>(w);
    }
    QVERIFY(editor);
    // Typed as key events into the editor's text area, so the text goes through the same input
    // path as a user's typing.
    QTest::keyClicks(editor->findChild<RvScriptArea *>(), "My own words.");
    const QString named = dir.path() + "/data/own.txt";
    answerSaveDialog(named);
    editor->saveFile();
    QCOMPARE(readFile(named), QByteArray("My own words."));
    QCOMPARE(window->queue(), (QStringList{dir.scratch(), named}));

    QApplication::clipboard()->setText("Clipped two.");
    buttonWithTip(window, "Paste a script to the script queue")->click();
    // The second paste overwrites the scratch file alone. The editor's text lives in own.txt, so
    // the file and its place in the queue stay as they were.
    QCOMPARE(readFile(dir.scratch()), QByteArray("Clipped two."));
    QCOMPARE(readFile(named), QByteArray("My own words."));
    QCOMPARE(window->queue(), (QStringList{dir.scratch(), named}));
}

// Answers the editor's save dialog with path, then closes the box that reports the save.
void TestQueueCommands::answerSaveDialog(const QString &path)
{
    // Copies path, because the handler runs after this function has returned.
    ModalDriver::onNext([path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        // Registered from inside the first handler: the box opens only once the file dialog has
        // closed and control is back in the save, so the answer is in place in time.
        ModalDriver::onNext([](QWidget *box) {
            QVERIFY(qobject_cast<QMessageBox *>(box));
            qobject_cast<QDialog *>(box)->accept();
        });
    });
}

// Creates a QApplication, which the widgets and the clipboard need, and then runs the test slots.
QTEST_MAIN(TestQueueCommands)
#include "tst_queuecommands.moc"
