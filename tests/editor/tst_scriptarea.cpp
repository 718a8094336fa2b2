/*
 * Checks that a script editor widget gives back the text put into it, with carriage returns inside
 * a line kept. Text goes in through setScriptText, key events or the clipboard, and comes out
 * through scriptText or copy. Each test builds its own RvScriptArea, so the clipboard is the only
 * state they share.
 */
#include "rvlineends.h"
#include "rvscriptarea.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace {
const QString symbol{QChar(RvScriptArea::carriageReturnSymbol)};
}

class tst_ScriptArea : public QObject
{
    Q_OBJECT

private slots:
    void keepsTextExactly_data();
    void keepsTextExactly();
    void settingTextClearsHistory();
    void editsNextToCarriageReturn();
    void copyGivesTheSavedText();
};

void tst_ScriptArea::keepsTextExactly_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    QTest::newRow("lone CR inside") << "a\rb\r\rc"
                                    << "a\rb\r\rc";
    QTest::newRow("CR before LF dropped") << "a\r\nb\r\n"
                                          << "a\nb\n";
    QTest::newRow("CR at the end dropped") << "a\rb\r"
                                           << "a\rb";
    // One return goes per line feed, so the result still has a return before its line feed, and
    // cleaning it a second time would change it again.
    QTest::newRow("only the CR next to the LF goes") << "a\r\r\nb"
                                                     << "a\r\nb";
    QTest::newRow("CR symbol typed by a user stays a symbol")
            << u"a"_qs + symbol + u"b\rc"_qs << u"a"_qs + symbol + u"b\rc"_qs;
    QTest::newRow("special spaces and separators")
            << u"a\u00A0b\u2028c\td\uFEFF"_qs << u"a\u00A0b\u2028c\td\uFEFF"_qs;
    QTest::newRow("empty lines") << "\n\n"
                                 << "\n\n";
}

void tst_ScriptArea::keepsTextExactly()
{
    QFETCH(QString, in);
    QFETCH(QString, out);

    RvScriptArea area;
    area.setScriptText(in);
    QCOMPARE(area.scriptText(), out);
    QCOMPARE(withoutLineEndReturns(in), out);
}

void tst_ScriptArea::settingTextClearsHistory()
{
    RvScriptArea area;
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Typing first makes the document modified and undoable; on a fresh document the checks after
    // setScriptText would pass without proving anything.
    QTest::keyClicks(&area, QStringLiteral("typed"));
    QVERIFY(area.document()->isModified());
    QVERIFY(area.document()->isUndoAvailable());

    area.setScriptText(QStringLiteral("a\rb"));
    QVERIFY(!area.document()->isModified());
    QVERIFY(!area.document()->isUndoAvailable());

    // The history starts again with the next edit.
    QTest::keyClick(&area, Qt::Key_Z);
    QVERIFY(area.document()->isUndoAvailable());
    area.undo();
    QCOMPARE(area.scriptText(), QStringLiteral("a\rb"));
}

void tst_ScriptArea::editsNextToCarriageReturn()
{
    RvScriptArea area;
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.setScriptText(QStringLiteral("a\rb\rc"));
    QTextCursor cursor = area.textCursor();

    // What is typed or pasted just after a kept return is ordinary text, the return symbol
    // included.
    cursor.setPosition(2);
    area.setTextCursor(cursor);
    // keyClicks passes characters on as Latin-1, so the symbol is sent as the text of a hand-made
    // key event with key code 0.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, symbol);
    QApplication::sendEvent(&area, &typed);
    QTest::keyClicks(&area, QStringLiteral("x"));

    cursor = area.textCursor();
    // The text is now a, return, symbol, x, b, return, c, so position 6 lies just after the second
    // return.
    cursor.setPosition(6);
    area.setTextCursor(cursor);
    QApplication::clipboard()->setText(symbol);
    area.paste();

    QCOMPARE(area.scriptText(), u"a\r"_qs + symbol + u"xb\r"_qs + symbol + u"c"_qs);
}

void tst_ScriptArea::copyGivesTheSavedText()
{
    RvScriptArea area;
    area.setScriptText(u"x\u00A0one\rtwo\nthree"_qs);
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(1);
    // Positions 1 to 12 run from the no-break space to the h of "three". Qt's own plain-text
    // conversion would turn that space into an ordinary one.
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    area.copy();
    QCOMPARE(QApplication::clipboard()->text(), u"\u00A0one\rtwo\nth"_qs);
}

QTEST_MAIN(tst_ScriptArea)
#include "tst_scriptarea.moc"
