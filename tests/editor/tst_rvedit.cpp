/*
 * Drives whole script-editor windows through construction, layout, toolbar commands, loading,
 * saving and closing. Each test row gets a fresh temporary folder, made the working directory, and
 * a fresh ModalDriver. Dialogs block the call that opens them, so a test registers its answers
 * first and then triggers the command. cleanup() fails the row if a dialog came unannounced or an
 * announced one never came.
 */
#include "rvedit.h"
#include "rvimagebutton.h"
#include "rvlinefile.h"
#include "rvnamedimages.h"
#include "rvscriptarea.h"

#include "modaldriver.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <thread>

#ifdef Q_OS_UNIX
#    include <fcntl.h>
#    include <sys/stat.h>
#    include <unistd.h>
#endif

namespace {

RvScriptArea *areaOf(RvEdit &editor)
{
    return editor.findChild<RvScriptArea *>();
}

// Buttons are identified by their exact tooltip, so a change of wording there breaks the tests
// that click them. Gives null when no tooltip matches.
QToolButton *buttonWithTip(RvEdit &editor, const QString &tip)
{
    const auto buttons = editor.findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (button->toolTip() == tip)
            return button;
    }
    return nullptr;
}

// The marker text keeps a file that cannot be opened apart from an empty one when compared.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Types at the end of the text, as a user would, so the text is modified and can be undone.
void typeAtEnd(RvEdit &editor, const QString &text)
{
    RvScriptArea *area = areaOf(editor);
    // The cursor need not be at the end after loading; with kept in the file, typing " more" has
    // to give "kept more".
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, text);
}

} // namespace

class tst_RvEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a table-driven
    // one around each row, so rows share no files or dialogs.
    void init();
    void cleanup();

    void construction_data();
    void construction();
    void pipeOpensEmptyWithoutBlocking();
    void buttons_data();
    void buttons();
    void textAreaAndBackgroundFollowWidth_data();
    void textAreaAndBackgroundFollowWidth();
    void buttonStripBlendsIntoWindow();
    void buttonsRunTheirCommands_data();
    void buttonsRunTheirCommands();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void saveAnnouncesAfterTheBox();
    void failedSaveKeepsState();
    void saveNeverOverwritesAnUnreadFile();
    void scratchScriptSaveAsksForAName_data();
    void scratchScriptSaveAsksForAName();
    void saveAsNamesAndNextSaveFollows_data();
    void saveAsNamesAndNextSaveFollows();
    void saveAsThroughDialog();
    void saveAsToUnwritablePath();

    void closeWindow_data();
    void closeWindow();
    void openEditorDoesNotKeepProgramRunning();

private:
    // Expects the information box of a save and closes it, noting its text and how many
    // fileSaved signals had been raised while it was still open.
    void expectInfo(QString *text, QSignalSpy *spy = nullptr, int *signalsWhileOpen = nullptr);

    // Both objects are owned here and live for one row: init() creates them and cleanup() deletes
    // them.
    QTemporaryDir *m_dir = nullptr;
    ModalDriver *m_modals = nullptr;
    QString m_oldCwd;
};

void tst_RvEdit::init()
{
    m_oldCwd = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Relative names such as scripts/intro, and the scratch script's data folder, now fall inside
    // the temporary folder.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_modals = new ModalDriver;
}

void tst_RvEdit::cleanup()
{
    // Copied out first because the driver is deleted before the checks at the end.
    const QStringList unexpected = m_modals->unexpected();
    const int pending = m_modals->pending();
    delete m_modals;
    m_modals = nullptr;
    // Leaves the folder before it is deleted; some systems refuse to remove a current directory.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
    // The checks come last because a failing one returns at once and would skip the steps above.
    // Handlers still pending mean that a dialog the test expected did not open.
    QVERIFY2(unexpected.isEmpty(), qPrintable(u"unexpected dialogs: "_qs + unexpected.join(u", ")));
    QCOMPARE(pending, 0);
}

// The pointers are written when the box appears, not here, so the variables behind them must live
// until the save call has returned. A spy needs signalsWhileOpen as well.
void tst_RvEdit::expectInfo(QString *text, QSignalSpy *spy, int *signalsWhileOpen)
{
    m_modals->expect([text, spy, signalsWhileOpen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // A failure here leaves only the handler and the box stays open. The driver closes it
        // after 400 more polls and records it as unanswered.
        QVERIFY(box);
        *text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->windowTitle(), QString());
        // Read before OK is clicked, so it counts only the signals raised while the box still
        // blocks the save.
        if (spy)
            *signalsWhileOpen = int(spy->count());
        box->button(QMessageBox::Ok)->click();
    });
}

void tst_RvEdit::construction_data()
{
    QTest::addColumn<QString>("path"); // "" for a new script; relative to the working dir
    QTest::addColumn<QByteArray>("content"); // written to path first unless null
    QTest::addColumn<QString>("text");

    // The content column decides whether a file is made: a null QByteArray writes none, while an
    // empty but non-null one would create an empty file.
    QTest::newRow("existing script")
            << "talk.txt" << QByteArray("Hello.\nWorld") << "Hello.\nWorld";
    QTest::newRow("missing file opens empty on its path") << "missing.txt" << QByteArray() << "";
    QTest::newRow("directory opens empty") << "folder" << QByteArray() << "";
    QTest::newRow("new script") << "" << QByteArray() << "";
    QTest::newRow("endless device opens empty") << "/dev/zero" << QByteArray() << "";
    // HUGE is a marker, not a file name; the test swaps it for a file one byte over the size
    // limit.
    QTest::newRow("larger than any script opens empty") << "HUGE" << QByteArray() << "";
}

void tst_RvEdit::construction()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);

    // Made for every row, though only the directory row opens it.
    QDir().mkdir(QStringLiteral("folder"));
    if (path == u"HUGE") {
        // Sparse: takes no room on disk.
        path = u"video.txt"_qs;
        content = QByteArray("a\n");
    }
    // An empty path stays empty and /dev/zero stays as it is, while talk.txt becomes a path inside
    // the temporary folder.
    QString fullPath = path.isEmpty() || QDir::isAbsolutePath(path) ? path : m_dir->filePath(path);
    if (!content.isNull()) {
        QFile file(fullPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // One byte past the limit is the smallest size that must be refused. The file starts with
        // a readable line, so an editor that read it anyway would not be empty.
        if (path == u"video.txt")
            QVERIFY(file.resize(maxLineFileSize + 1));
    }

    RvEdit editor(fullPath);
    // A new script has no path of its own and shows the scratch script's path as its title.
    QCOMPARE(editor.windowTitle(), path.isEmpty() ? scratchScriptPath() : fullPath);
    QCOMPARE(areaOf(editor)->scriptText(), text);
    // Loading must not count as an edit, or closing an untouched script would ask about changes
    // and undo could empty it.
    QVERIFY(!areaOf(editor)->document()->isModified());
    QVERIFY(!areaOf(editor)->document()->isUndoAvailable());
    QVERIFY(!editor.isVisible());
    QVERIFY(editor.isWindow());
    QVERIFY(!editor.parentWidget());

    QCOMPARE(editor.geometry(), QRect(20, 20, 600, 400));
    QCOMPARE(editor.minimumSize(), QSize(500, 200));
    // QFont reports the family that was asked for, so this holds even where Helvetica is not
    // installed.
    QCOMPARE(editor.font().family(), QStringLiteral("Helvetica"));
    QCOMPARE(editor.font().pointSize(), 12);
    QCOMPARE(editor.font().weight(), QFont::Normal);
    QVERIFY(!editor.font().italic());
    // The top 60 pixels belong to the button bar, which leaves 400 - 60 = 340 for the text.
    QCOMPARE(areaOf(editor)->geometry(), QRect(0, 60, 600, 340));
    QCOMPARE(areaOf(editor)->font(), editor.font());
}

// Only regular files are read, as by the prompting engine: a pipe would block the window
// until something writes to it, and a device might never end.
void tst_RvEdit::pipeOpensEmptyWithoutBlocking()
{
#ifdef Q_OS_UNIX
    const QString path = m_dir->filePath(u"pipe.txt"_qs);
    // The file name in the system's encoding, ready for the plain C calls. The thread takes its
    // own copy.
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(::mkfifo(native.constData(), 0600) == 0);

    // A writer: if the editor did open the pipe, the open would wait for it and the editor
    // would get these words, so the test fails rather than hangs.
    std::thread writer([native] {
        // Blocks until someone opens the reading end, either the editor or the test itself further
        // down.
        const int fd = ::open(native.constData(), O_WRONLY);
        // The ! and the cast drop the result of write() without an unused-result warning.
        if (fd >= 0) {
            (void)!::write(fd, "late words", 10);
            ::close(fd);
        }
    });
    RvEdit editor(path);
    // Open the reading end ourselves, so that the writer finishes whether or not the editor
    // opened the pipe; keep it open until the writer is done.
    const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open without waiting for a writer, which in turn releases
    // the writer. The join cannot be left out: destroying a joinable std::thread ends the program.
    writer.join();
    if (reader >= 0)
        ::close(reader);

    QCOMPARE(areaOf(editor)->scriptText(), QString());
    QCOMPARE(editor.windowTitle(), path);
#else
    QSKIP("needs named pipes");
#endif
}

void tst_RvEdit::buttons_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QSize>("size");

    // Eight buttons share two sizes, the wider one for the two cue commands; only the close button
    // has a size of its own.
    const QSize wide(52, 14), cue(84, 14);
    QTest::newRow("save") << "Save changes to the current file"
                          << "e_save" << wide;
    QTest::newRow("save as") << "Save this text to a different file"
                             << "e_save_as" << wide;
    QTest::newRow("copy") << "Copy the selected text to the clipboard"
                          << "e_copy" << wide;
    QTest::newRow("cut") << "Cut the selected text"
                         << "e_cut" << wide;
    QTest::newRow("paste") << "Paste text from the clipboard"
                           << "e_paste" << wide;
    QTest::newRow("select") << "Select the entire document"
                            << "e_select" << wide;
    QTest::newRow("undo") << "Undo the last text change"
                          << "e_undo" << wide;
    QTest::newRow("add cues") << "Add a cue-point to the beginning of every sentence"
                              << "e_add_cue" << cue;
    QTest::newRow("remove cues") << "Remove all cue-points from this document"
                                 << "e_no_cue" << cue;
    QTest::newRow("close") << "Close the script-editor"
                           << "e_close" << QSize(38, 14);
}

void tst_RvEdit::buttons()
{
    QFETCH(QString, tip);
    QFETCH(QString, image);
    QFETCH(QSize, size);

    // Where each button stands: tst_layout.
    RvEdit editor(QString{});
    auto *button = qobject_cast<RvImageButton *>(buttonWithTip(editor, tip));
    QVERIFY(button);
    // Equal cache keys mean that the button shares the very image found under that name, not
    // merely one that looks the same.
    QCOMPARE(button->image().cacheKey(), findImage(image).cacheKey());
    QVERIFY(!button->autoRaise());
    QVERIFY(button->text().isEmpty());
    // This and the checks above also run without the artwork, where both sides are null images.
    // The fixed sizes below need the real pictures.
    QCOMPARE(button->size(), findImage(image).size());
    if (findImage(image).isNull())
        QSKIP("the artwork is not built in");
    QCOMPARE(button->size(), size);
}

void tst_RvEdit::textAreaAndBackgroundFollowWidth_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("stripX");

    // The strip is 380 wide and centred: (600 - 380) / 2 = 110. For 501 the half pixel is dropped,
    // so 60.5 becomes 60.
    QTest::newRow("600 x 400") << QSize(600, 400) << 110;
    QTest::newRow("odd width 501") << QSize(501, 300) << 60;
    QTest::newRow("wide") << QSize(1000, 700) << 310;
}

void tst_RvEdit::textAreaAndBackgroundFollowWidth()
{
    QFETCH(QSize, windowSize);
    QFETCH(int, stripX);

    RvEdit editor(QString{});
    editor.resize(windowSize);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The window system may apply a size late, so this keeps processing events until it matches or
    // the wait runs out.
    QTRY_COMPARE(editor.size(), windowSize);
    QCOMPARE(areaOf(editor)->geometry(),
             QRect(0, 60, windowSize.width(), windowSize.height() - 60));

    const QImage strip = findImage(QStringLiteral("e_bg"));
    if (strip.isNull())
        QSKIP("the artwork is not built in");
    QCOMPARE(strip.size(), QSize(380, 55));
    // Both images get the same format without transparency, so the pixel values can be compared
    // directly.
    const QImage shot = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage opaque = strip.convertToFormat(QImage::Format_RGB32);
    // The rows above and below the buttons show the strip itself.
    for (const int row : {0, 1, 2, 34, 40, 54}) {
        // At width 600, column 0 of the strip is window column 110 and column 379 is 489. Row 54
        // is the last of its 55 rows.
        for (int x = 0; x < 380; ++x)
            QCOMPARE(shot.pixel(stripX + x, row), opaque.pixel(x, row));
    }
}

// The strip behind the buttons is part of the window's own look: its outer edges and the gap
// under it show the window's colour, so the bar does not stand out as a foreign block, and
// the text area is dark like the strip rather than a white sheet under it.
void tst_RvEdit::buttonStripBlendsIntoWindow()
{
    if (findImage(QStringLiteral("e_bg")).isNull())
        QSKIP("the artwork is not built in");
    // Keeps the initial 600 x 400 size, on which the fixed columns and rows below depend.
    RvEdit editor(QString{});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage shot = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb window = editor.palette().color(QPalette::Window).rgb();

    // Columns 110 and 489 are the first and last of the centred strip, since 110 + 380 - 1 = 489.
    for (int y = 0; y < 55; ++y) {
        QCOMPARE(shot.pixel(109, y), window); // left of the strip
        QCOMPARE(shot.pixel(110, y), window); // the strip's first column
        QCOMPARE(shot.pixel(489, y), window); // its last column
        QCOMPARE(shot.pixel(490, y), window); // right of it
    }
    // Row 57 lies in the gap between the strip, which ends at row 54, and the text area, which
    // starts at 60.
    for (int x = 0; x < 600; ++x)
        QCOMPARE(shot.pixel(x, 57), window); // between the strip and the text area

    const QColor base = areaOf(editor)->palette().color(QPalette::Base);
    // Lightness runs from 0 to 255, so the two backgrounds may differ by less than about a sixth
    // of the scale.
    QVERIFY2(qAbs(base.lightness() - QColor(window).lightness()) < 40,
             "the text area does not go with the window");
    // The difference is signed: the text must be the lighter of the two, and dark text on a light
    // area would fail.
    QVERIFY2(areaOf(editor)->palette().color(QPalette::Text).lightness() - base.lightness() > 128,
             "text is not legible on the text area");
}

// An empty clipboardAfter means that the command leaves the clipboard alone, so the text put there
// beforehand must still be found.
void tst_RvEdit::buttonsRunTheirCommands_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("before"); // the text; '|' marks a selection of "sel"
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboardAfter");

    QTest::newRow("add cues") << "Add a cue-point to the beginning of every sentence"
                              << "One. Two"
                              << "One. *Two"
                              << "";
    QTest::newRow("remove cues") << "Remove all cue-points from this document"
                                 << "One. *Two"
                                 << "One. Two"
                                 << "";
    // Here a|b is loaded as aselb with sel selected, so cutting leaves ab.
    QTest::newRow("cut") << "Cut the selected text"
                         << "a|b"
                         << "ab"
                         << "sel";
    QTest::newRow("copy") << "Copy the selected text to the clipboard"
                          << "a|b"
                          << "aselb"
                          << "sel";
    QTest::newRow("paste") << "Paste text from the clipboard"
                           << "a|b"
                           << "aclipb"
                           << "clip";
    // Selecting changes neither text nor clipboard, so a cut follows to show what was selected.
    QTest::newRow("select all, then cut") << "Select the entire document"
                                          << "a|b"
                                          << ""
                                          << "aselb";
}

void tst_RvEdit::buttonsRunTheirCommands()
{
    QFETCH(QString, tip);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, clipboardAfter);

    RvEdit editor(QString{});
    RvScriptArea *area = areaOf(editor);
    // The cue rows have no bar, which gives -1 and leaves the text without a selection.
    const qsizetype bar = before.indexOf(u'|');
    area->setScriptText(QString(before).replace(u'|', u"sel"_qs));
    if (bar >= 0) {
        QTextCursor cursor = area->textCursor();
        // For a|b the anchor goes to 1 and the cursor to 1 + 3 = 4, which covers sel.
        cursor.setPosition(int(bar));
        cursor.setPosition(int(bar) + 3, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
    }
    // A known starting value: it feeds the paste row and exposes a command that touches the
    // clipboard when it should not.
    QApplication::clipboard()->setText(u"clip"_qs);

    QToolButton *button = buttonWithTip(editor, tip);
    QVERIFY(button);
    button->click();
    if (tip == u"Select the entire document")
        buttonWithTip(editor, u"Cut the selected text"_qs)->click();

    QCOMPARE(area->scriptText(), after);
    QCOMPARE(QApplication::clipboard()->text(),
             clipboardAfter.isEmpty() ? u"clip"_qs : clipboardAfter);
}

void tst_RvEdit::fileRoundTrip_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");

    // Line ends are settled while loading, so saving an untouched script can still change its
    // bytes.
    QTest::newRow("CR LF comes back as LF") << QByteArray("one\r\ntwo\r\n") << "one\ntwo\n"
                                            << QByteArray("one\ntwo\n");
    QTest::newRow("no line end added")
            << QByteArray("one\ntwo") << "one\ntwo" << QByteArray("one\ntwo");
    QTest::newRow("lone CR stays inside the text")
            << QByteArray("First.\r\rSecond") << "First.\r\rSecond"
            << QByteArray("First.\r\rSecond");
    QTest::newRow("CR at the very end is dropped")
            << QByteArray("end\r") << "end" << QByteArray("end");
    // These bytes are not valid UTF-8 and are read as Windows-1252. Saving writes UTF-8, so the
    // single byte e9 comes back as the pair c3 a9.
    QTest::newRow("Windows-1252 keeps its letters")
            << QByteArray("caf\xe9 na\xefve \x93quoted\x94 \x80") << u"café naïve “quoted” €"_qs
            << QByteArray("caf\xc3\xa9 na\xc3\xafve \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac");
    // The length is given because the text contains zero bytes: a 2-byte mark and three 2-byte
    // characters make 8. Without it the array would end at the first zero.
    QTest::newRow("UTF-16 LE after its mark") << QByteArray("\xff\xfeh\0i\0\n\0", 8) << "hi\n"
                                              << QByteArray("hi\n");
    QTest::newRow("UTF-16 BE after its mark")
            << QByteArray("\xfe\xff\0h\0i", 6) << "hi" << QByteArray("hi");
    // The mark stays in the text as an ordinary U+FEFF character, which is how it reaches the
    // saved file again.
    QTest::newRow("UTF-8 mark is kept")
            << QByteArray("\xef\xbb\xbfhi") << u"\uFEFFhi"_qs << QByteArray("\xef\xbb\xbfhi");
    // The literals are split because b and c are hex digits: written together, \xa0b would be read
    // as one escape.
    QTest::newRow("no-break space and line separator unchanged") << QByteArray("a\xc2\xa0"
                                                                               "b\xe2\x80\xa8"
                                                                               "c")
                                                                 << u"a\u00A0b\u2028c"_qs
                                                                 << QByteArray("a\xc2\xa0"
                                                                               "b\xe2\x80\xa8"
                                                                               "c");
    QTest::newRow("empty file") << QByteArray("") << "" << QByteArray("");
}

void tst_RvEdit::fileRoundTrip()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);

    const QString path = m_dir->filePath(u"script.txt"_qs);
    {
        // The block closes the file, so its bytes are on disk before the editor reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    RvEdit editor(path);
    QCOMPARE(areaOf(editor)->scriptText(), text);
    // A replacement character would show that some bytes were decoded with the wrong encoding.
    QVERIFY(!areaOf(editor)->scriptText().contains(QChar::ReplacementCharacter));

    QString info;
    expectInfo(&info);
    // Nothing was edited, yet Save still writes the file and shows its box.
    editor.saveFile();
    QCOMPARE(info, u"Saved changes to: "_qs + path);
    QCOMPARE(fileBytes(path), saved);
}

void tst_RvEdit::saveAnnouncesAfterTheBox()
{
    const QString path = m_dir->filePath(u"talk.txt"_qs);
    RvEdit editor(path);
    typeAtEnd(editor, u"Good evening."_qs);
    QVERIFY(areaOf(editor)->document()->isModified());
    // A wrong title on purpose, so that the check at the end proves that saving sets it.
    editor.setWindowTitle(u"stale"_qs);

    QSignalSpy saved(&editor, &RvEdit::fileSaved);
    QString info;
    // Starts at -1, so that 0 can only come from the handler having run.
    int signalsWhileOpen = -1;
    expectInfo(&info, &saved, &signalsWhileOpen);
    editor.saveFile();

    QCOMPARE(info, u"Saved changes to: "_qs + path);
    // No signal while the box was open and one afterwards: fileSaved follows the user's OK.
    QCOMPARE(signalsWhileOpen, 0);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), path);
    QCOMPARE(fileBytes(path), QByteArray("Good evening."));
    QVERIFY(!areaOf(editor)->document()->isModified());
    QCOMPARE(editor.windowTitle(), path);
}

void tst_RvEdit::failedSaveKeepsState()
{
    // The folder does not exist, so the file cannot be created.
    const QString path = m_dir->filePath(u"no-such-folder/talk.txt"_qs);
    RvEdit editor(path);
    typeAtEnd(editor, u"Unsaved words"_qs);
    editor.setWindowTitle(u"stale"_qs);

    QSignalSpy saved(&editor, &RvEdit::fileSaved);
    QString info;
    expectInfo(&info);
    editor.saveFile();

    QCOMPARE(info, u"Error: Could not save changes"_qs);
    QCOMPARE(saved.count(), 0);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(areaOf(editor)->scriptText(), u"Unsaved words"_qs);
    QVERIFY(areaOf(editor)->document()->isModified());
    // The title is refreshed even though the save failed; only the modified state and the text
    // stay as they were.
    QCOMPARE(editor.windowTitle(), path);

    // Still modified, so closing still asks; answered No it stays open.
    editor.show();
    m_modals->expect([](QWidget *modal) {
        QVERIFY(qobject_cast<QMessageBox *>(modal));
        static_cast<QMessageBox *>(modal)->escapeButton()->click();
    });
    editor.closeWindow();
    QVERIFY(editor.isVisible());
}

void tst_RvEdit::saveNeverOverwritesAnUnreadFile()
{
    // Too large to read, so the editor shows it empty; saving must not replace it unseen.
    const QString path = m_dir->filePath(u"video.txt"_qs);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a\n");
        QVERIFY(file.resize(maxLineFileSize + 1)); // sparse: takes no room on disk
    }
    RvEdit editor(path);
    typeAtEnd(editor, u"new words"_qs);
    QSignalSpy saved(&editor, &RvEdit::fileSaved);
    QString info;
    expectInfo(&info);
    editor.saveFile();
    QCOMPARE(info, u"Error: Could not save changes"_qs);
    QCOMPARE(saved.count(), 0);
    // The full size shows that the file was neither replaced nor cut short.
    QCOMPARE(QFileInfo(path).size(), maxLineFileSize + 1);
    QVERIFY(areaOf(editor)->document()->isModified());

    // Save As to another name works, and from there Save goes on normally.
    const QString other = m_dir->filePath(u"rescued.txt"_qs);
    expectInfo(&info);
    editor.saveFileAs(other);
    QCOMPARE(info, u"Saved changes to: "_qs + other);
    QCOMPARE(fileBytes(other), QByteArray("new words"));
    // Moving on to another name still leaves the unread file untouched.
    QCOMPARE(QFileInfo(path).size(), maxLineFileSize + 1);
}

void tst_RvEdit::scratchScriptSaveAsksForAName_data()
{
    QTest::addColumn<bool>("newScript"); // else an editor opened on the scratch script itself
    QTest::addColumn<QString>("answer"); // file name in data/; empty cancels the dialog
    // The bare name talk must gain .txt, while kept.txt already has a dot and stays.
    QTest::newRow("new script, named") << true << "talk";
    QTest::newRow("new script, cancelled") << true << "";
    QTest::newRow("scratch script, named") << false << "kept.txt";
    QTest::newRow("scratch script, cancelled") << false << "";
}

// The scratch script is what the next Paste replaces, so Save never writes typed text there:
// it asks for a name, starting in the scratch script's folder.
void tst_RvEdit::scratchScriptSaveAsksForAName()
{
    QFETCH(bool, newScript);
    QFETCH(QString, answer);
    // The scratch script lives in data, so the folder has to exist before it can be written.
    QVERIFY(QDir().mkdir(u"data"_qs));
    const QString scratch = scratchScriptPath();
    {
        QFile file(scratch);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Pasted.");
    }

    // Both ways end on the scratch path, but only the second loads its content. Typing then gives
    // \" Typed.\" in a new script and \"Pasted. Typed.\" in the other.
    RvEdit editor(newScript ? QString() : scratch);
    QCOMPARE(editor.windowTitle(), scratch);
    typeAtEnd(editor, u" Typed."_qs);
    QSignalSpy saved(&editor, &RvEdit::fileSaved);
    // The path expected after the dialog: talk becomes data/talk.txt under the working directory.
    // It stays empty for a cancelled dialog.
    const QString named = answer.isEmpty()
                                  ? QString()
                                  : QDir::currentPath() + u"/data/"_qs + answer
                                            + (answer.contains(u'.') ? u""_qs : u".txt"_qs);
    QString startDir;
    m_modals->expect([&startDir, answer](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        startDir = dialog->directory().absolutePath();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(dialog->directory().filePath(answer));
        // QFileDialog declares accept() protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    QString info;
    // Handlers are used up in order, so this one comes after the file dialog's. A cancelled save
    // shows no box, and an extra handler would stay pending.
    if (!answer.isEmpty())
        expectInfo(&info);
    buttonWithTip(editor, u"Save changes to the current file"_qs)->click();
    // Processes events until the handlers are taken, so the checks do not depend on the click
    // having waited for the dialogs.
    QTRY_COMPARE(m_modals->pending(), 0);

    QCOMPARE(startDir, QDir::currentPath() + u"/data"_qs);
    const QString typed = newScript ? u" Typed."_qs : u"Pasted. Typed."_qs;
    // The scratch script keeps its old content whether the dialog was answered or cancelled.
    QCOMPARE(fileBytes(scratch), QByteArray("Pasted."));
    if (answer.isEmpty()) {
        QCOMPARE(saved.count(), 0);
        QCOMPARE(editor.windowTitle(), scratch);
        QVERIFY(areaOf(editor)->document()->isModified());
        // The scratch script is still the only file in the folder, so cancelling wrote nothing
        // under another name either.
        QCOMPARE(QDir(u"data"_qs).entryList(QDir::Files), QStringList{u"_slate_"_qs});
    } else {
        QCOMPARE(info, u"Saved changes to: "_qs + named);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), named);
        QCOMPARE(editor.windowTitle(), named);
        QCOMPARE(fileBytes(named), typed.toUtf8());
    }
}

void tst_RvEdit::saveAsNamesAndNextSaveFollows_data()
{
    QTest::addColumn<QString>("answer"); // relative to the working dir
    QTest::addColumn<QString>("written");

    QTest::newRow("no dot gets .txt") << "scripts/intro"
                                      << "scripts/intro.txt";
    // The dot is looked for in the whole path, not just the file name, so talks.old/intro gets no
    // extension.
    QTest::newRow("dot in a folder name counts") << "talks.old/intro"
                                                 << "talks.old/intro";
    QTest::newRow("own extension kept") << "intro.doc"
                                        << "intro.doc";
}

void tst_RvEdit::saveAsNamesAndNextSaveFollows()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QDir().mkdir(u"scripts"_qs);
    QDir().mkdir(u"talks.old"_qs);

    const QString original = m_dir->filePath(u"original.txt"_qs);
    RvEdit editor(original);
    typeAtEnd(editor, u"v1"_qs);
    QSignalSpy saved(&editor, &RvEdit::fileSaved);
    QString info;
    expectInfo(&info);
    editor.saveFileAs(answer);

    // A relative answer stays relative in the box, the signal and the title.
    QCOMPARE(info, u"Saved changes to: "_qs + written);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), written);
    QCOMPARE(editor.windowTitle(), written);
    QCOMPARE(fileBytes(written), QByteArray("v1"));
    QVERIFY(!QFile::exists(original));

    // Checks that the editor has moved to the new name: the second save must go there without
    // asking, and the original must still not exist.
    typeAtEnd(editor, u" v2"_qs);
    expectInfo(&info);
    editor.saveFile();
    QCOMPARE(saved.count(), 2);
    QCOMPARE(saved.at(1).at(0).toString(), written);
    QCOMPARE(fileBytes(written), QByteArray("v1 v2"));
    QVERIFY(!QFile::exists(original));
}

void tst_RvEdit::saveAsThroughDialog()
{
    const QString original = m_dir->filePath(u"original.txt"_qs);
    RvEdit editor(original);
    typeAtEnd(editor, u"words"_qs);
    QSignalSpy saved(&editor, &RvEdit::fileSaved);

    // Cancelled: nothing is written and nothing changes.
    QString startDir;
    m_modals->expect([&startDir](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        startDir = dialog->directory().absolutePath();
        dialog->reject();
    });
    buttonWithTip(editor, u"Save this text to a different file"_qs)->click();
    QTRY_COMPARE(m_modals->pending(), 0);
    // The dialog starts in the folder of the editor's current file.
    QCOMPARE(startDir, m_dir->path());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(editor.windowTitle(), original);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());

    const QString chosen = m_dir->filePath(u"chosen.txt"_qs);
    m_modals->expect([&chosen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    QString info;
    expectInfo(&info);
    // Without a name, saveFileAs() asks through the dialog; with one, as in the other tests, no
    // file dialog appears.
    editor.saveFileAs();
    QCOMPARE(info, u"Saved changes to: "_qs + chosen);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(editor.windowTitle(), chosen);
    QCOMPARE(fileBytes(chosen), QByteArray("words"));
}

void tst_RvEdit::saveAsToUnwritablePath()
{
    const QString original = m_dir->filePath(u"original.txt"_qs);
    RvEdit editor(original);
    typeAtEnd(editor, u"words"_qs);
    QSignalSpy saved(&editor, &RvEdit::fileSaved);
    QString info;
    expectInfo(&info);
    editor.saveFileAs(u"missing/new.txt"_qs);

    QCOMPARE(info, u"Error: Could not save changes"_qs);
    QCOMPARE(saved.count(), 0);
    // Unlike a cancelled dialog, a failed write does move the editor to the new name, while the
    // text stays modified.
    QCOMPARE(editor.windowTitle(), u"missing/new.txt"_qs);
    QVERIFY(areaOf(editor)->document()->isModified());

    // The new path stays for the next save.
    QVERIFY(QDir().mkdir(u"missing"_qs));
    expectInfo(&info);
    // Once the folder exists, a plain Save succeeds on the path kept from the failed attempt.
    editor.saveFile();
    QCOMPARE(info, u"Saved changes to: missing/new.txt"_qs);
    QCOMPARE(fileBytes(u"missing/new.txt"_qs), QByteArray("words"));
}

void tst_RvEdit::closeWindow_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("answer"); // "" when no question may be asked
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<bool>("windowControl"); // the title bar's close instead of the button

    QTest::newRow("unchanged closes at once") << false << "" << false << false;
    // The answers carry the & of the button labels because the test compares them with the
    // buttons' text. Escape and Enter are sent as keys instead.
    QTest::newRow("changed, Yes") << true << "&Yes" << false << false;
    QTest::newRow("changed, No") << true << "&No" << true << false;
    QTest::newRow("changed, Escape") << true << "Escape" << true << false;
    QTest::newRow("changed, Enter takes the default") << true << "Enter" << true << false;
    QTest::newRow("window control, unchanged") << false << "" << false << true;
    QTest::newRow("window control, changed, No") << true << "&No" << true << true;
    QTest::newRow("window control, changed, Yes") << true << "&Yes" << false << true;
}

void tst_RvEdit::closeWindow()
{
    QFETCH(bool, edit);
    QFETCH(QString, answer);
    QFETCH(bool, visibleAfter);
    QFETCH(bool, windowControl);

    const QString path = m_dir->filePath(u"talk.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    // Closed by hand because the object lives until the end of the test, and the editor must find
    // the written bytes.
    file.close();

    RvEdit editor(path);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    if (edit)
        typeAtEnd(editor, u" more"_qs);

    // With no answer no handler is set, so any question would be recorded as unexpected and fail
    // the row in cleanup().
    if (!answer.isEmpty()) {
        m_modals->expect([answer](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), u"Close without saving changes?"_qs);
            QCOMPARE(box->text(), u"You have altered this file since saving.\nClosing now will "
                                  "abandon all changes.\n\nClose without saving changes?"_qs);
            QStringList texts;
            const auto buttons = box->buttons();
            for (QAbstractButton *button : buttons)
                texts << button->text();
            // Button order differs between platforms, so the labels are sorted before they are
            // compared.
            texts.sort();
            QCOMPARE(texts, QStringList({u"&No"_qs, u"&Yes"_qs}));
            // Both Enter and Escape lead to No, so that a stray key cannot throw the changes away.
            QCOMPARE(box->defaultButton()->text(), u"&No"_qs);
            QCOMPARE(box->escapeButton()->text(), u"&No"_qs);
            if (answer == u"Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (answer == u"Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else
                for (QAbstractButton *button : buttons) {
                    if (button->text() == answer)
                        button->click();
                }
        });
    }
    // The title bar's close must ask the same question as the button.
    if (windowControl)
        editor.close();
    else
        buttonWithTip(editor, u"Close the script-editor"_qs)->click();

    QCOMPARE(editor.isVisible(), visibleAfter);
    // Closing only hides the window: the typed text is still in the editor, and the file keeps its
    // old content even after Yes.
    QCOMPARE(areaOf(editor)->scriptText(), edit ? u"kept more"_qs : u"kept"_qs);
    QCOMPARE(fileBytes(path), QByteArray("kept"));
}

void tst_RvEdit::openEditorDoesNotKeepProgramRunning()
{
    // The program runs until its queue window closes, whatever editors are open.
    QWidget queueWindow;
    queueWindow.show();
    RvEdit editor(QString{});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    bool timedOut = false;
    // A zero timer fires only once the event loop runs. Closing the window before exec() would
    // come too early to end it.
    QTimer::singleShot(0, &queueWindow, &QWidget::close);
    // If the open editor kept the program alive, exec() would not return; this ends it after 5 s
    // so that the test fails instead of hanging.
    QTimer::singleShot(5000, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    QVERIFY(!timedOut);
}

QTEST_MAIN(tst_RvEdit)
#include "tst_rvedit.moc"
