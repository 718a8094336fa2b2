/*
 * Checks where cue marks are put into a script and taken out again, and what the two commands
 * leave behind in the editor. Table rows feed run(), which loads a text, calls one command and
 * reads the text back. The last test types into a shown window instead, because it is about undo,
 * the modified state, closing and saving, which depend on real edits.
 */
#include "rvedit.h"
#include "rvscriptarea.h"

#include "modaldriver.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

// The cue commands run on the editor's text area, so every case goes through a real editor:
// the text area's own handling of line ends is part of the result.
class tst_CueMarks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name plus _data and runs it once per row,
    // so the names must stay in step.
    void addCuePoints_data();
    void addCuePoints();
    void removeCuePoints_data();
    void removeCuePoints();
    void removeAfterAddRestores_data();
    void removeAfterAddRestores();
    void commandsLeaveNoUndoAndNoChanges_data();
    void commandsLeaveNoUndoAndNoChanges();

private:
    static QString run(RvEdit &editor, void (RvEdit::*command)(), const QString &text);
};

// Takes the command as a member pointer, so adding and removing share one path. Loading replaces
// the whole text, which lets a test call this repeatedly on one editor.
QString tst_CueMarks::run(RvEdit &editor, void (RvEdit::*command)(), const QString &text)
{
    auto *area = editor.findChild<RvScriptArea *>();
    area->setScriptText(text);
    (editor.*command)();
    return area->scriptText();
}

void tst_CueMarks::addCuePoints_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("stable"); // adding again to the result changes nothing

    QTest::newRow("full stop and blank") << "Hello. World"
                                         << "Hello. *World" << true;
    QTest::newRow("abbreviation counts too") << "Mr. Smith arrived. Then"
                                             << "Mr. *Smith arrived. *Then" << true;
    QTest::newRow("decimal point") << "3.5 metres"
                                   << "3.5 metres" << true;
    // Only the first blank belongs to the sentence end; the second stays behind the mark.
    QTest::newRow("two blanks: mark after the first") << "End.  Next"
                                                      << "End. * Next" << true;
    QTest::newRow("exclamation and tab") << "Stop!\tGo"
                                         << "Stop!\t*Go" << true;
    QTest::newRow("question, exclamation, blank") << "What?! Next"
                                                  << "What?! *Next" << true;
    QTest::newRow("every sentence end") << "Really? Yes! Go. Now"
                                        << "Really? *Yes! *Go. *Now" << true;
    QTest::newRow("closing quote stops it") << "He said \"Stop.\" Then"
                                            << "He said \"Stop.\" Then" << true;
    QTest::newRow("closing bracket stops it") << "(See above.) Then"
                                              << "(See above.) Then" << true;
    // The sentence end marks the empty line, and the empty line in turn marks the line after it.
    QTest::newRow("empty line and the line after") << "One. Two.\n\nThree"
                                                   << "One. *Two.\n*\n*Three" << true;
    // Without a full stop after a, the empty line itself gets no mark, only the line that follows
    // it.
    QTest::newRow("one empty line") << "a\n\nb"
                                    << "a\n\n*b" << true;
    // The mark lands on the second empty line, the one after the first, and b gets none.
    QTest::newRow("two empty lines") << "a\n\n\nb"
                                     << "a\n\n*\nb" << true;
    QTest::newRow("line end after the last sentence") << "Line one.\nLine two.\n"
                                                      << "Line one.\n*Line two.\n*" << true;
    QTest::newRow("sentence end at the very end") << "Done."
                                                  << "Done." << true;
    QTest::newRow("CR line ends") << "First.\r\rSecond"
                                  << "First.\r*\r*Second" << true;
    QTest::newRow("CR LF line ends settle to LF") << "One.\r\nTwo"
                                                  << "One.\n*Two" << true;
    QTest::newRow("existing mark joined") << "Hi. *there"
                                          << "Hi. *there" << true;
    // One pass shortens three marks to two. The row is not stable, so the result is not fed in
    // again.
    QTest::newRow("run of three marks") << "a***b"
                                        << "a**b" << false;
    QTest::newRow("empty text") << ""
                                << "" << true;
}

void tst_CueMarks::addCuePoints()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(bool, stable);

    // The braces matter: with QString() in their place the line would declare a function.
    RvEdit editor(QString{});
    QCOMPARE(run(editor, &RvEdit::addCuePoints, in), out);
    if (stable)
        QCOMPARE(run(editor, &RvEdit::addCuePoints, out), out);
}

void tst_CueMarks::removeCuePoints_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    // Only the mark goes, so the blanks on either side of it end up next to each other.
    QTest::newRow("blanks around a mark stay") << "a * b"
                                               << "a  b";
    QTest::newRow("typed and inserted marks alike") << "*a. *b**"
                                                    << "a. b";
    QTest::newRow("no marks") << "plain\ntext"
                              << "plain\ntext";
    QTest::newRow("empty text") << ""
                                << "";
}

void tst_CueMarks::removeCuePoints()
{
    QFETCH(QString, in);
    QFETCH(QString, out);

    RvEdit editor(QString{});
    QCOMPARE(run(editor, &RvEdit::removeCuePoints, in), out);
}

// The texts hold no marks of their own, since removal would take those too, and no CR LF, which
// would come back as LF.
void tst_CueMarks::removeAfterAddRestores_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("sentences") << "Mr. Smith arrived. Then! What? Next\tend.";
    QTest::newRow("paragraphs") << "One. Two.\n\nThree\n\n\nFour.\nFive.\n";
    QTest::newRow("CR line ends") << "First.\r\rSecond.\rThird";
}

void tst_CueMarks::removeAfterAddRestores()
{
    QFETCH(QString, text);

    RvEdit editor(QString{});
    const QString marked = run(editor, &RvEdit::addCuePoints, text);
    // Without this check, two commands that do nothing would pass the round trip.
    QVERIFY(marked != text);
    QCOMPARE(run(editor, &RvEdit::removeCuePoints, marked), text);
}

void tst_CueMarks::commandsLeaveNoUndoAndNoChanges_data()
{
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("add") << true << "Hello. World" << QByteArray("Hello. *World");
    QTest::newRow("remove") << false << "a * b" << QByteArray("a  b");
    QTest::newRow("add on empty text") << true << "" << QByteArray("");
}

// Types a script, runs one command and checks that the editor then counts as unchanged, with
// nothing to undo and nothing written to disk yet.
void tst_CueMarks::commandsLeaveNoUndoAndNoChanges()
{
    QFETCH(bool, add);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("talk.txt"));
    RvEdit editor(path);
    auto *area = editor.findChild<RvScriptArea *>();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(area, typed);
    // Even an empty text counts as changed once something was typed and deleted.
    QTest::keyClick(area, Qt::Key_X);
    QTest::keyClick(area, Qt::Key_Backspace);
    QVERIFY(area->document()->isModified());

    add ? editor.addCuePoints() : editor.removeCuePoints();
    const QString result = area->scriptText();
    QVERIFY(!area->document()->isModified());
    QVERIFY(!area->document()->isUndoAvailable());
    // Must have no effect: undo may not bring back the text from before the command.
    editor.undoText();
    QCOMPARE(area->scriptText(), result);
    QVERIFY(!QFile::exists(path));

    // Closing asks nothing now (an unexpected box would be recorded), and Save writes the
    // marked text.
    ModalDriver modals;
    editor.closeWindow();
    QVERIFY(!editor.isVisible());
    QVERIFY(modals.unexpected().isEmpty());

    // Registered before saveFile() because the box blocks that call; the driver's timer answers it
    // from inside the box's own event loop.
    modals.expect([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
    });
    editor.saveFile();
    // Zero shows that the box really appeared and took the handler.
    QCOMPARE(modals.pending(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_CueMarks)
#include "tst_cuemarks.moc"
