/*
 * Tests how script lines are broken into display lines and which display lines are listed as cues.
 * linearWrap is a slow reference for the wrapping rule; wrapScriptLine, TextWrapper and the
 * mapper's own layout must give the same pieces for the same metrics, line and limit. Some tests
 * compare against hand-written rows, others sweep limits, fonts and random text, where the
 * reference supplies the expected result. The remaining ones run a whole mapper: lay out first,
 * then compare displayLines, lineCount, cueLines and layoutCut, and finally render. Random text
 * comes from seeded generators, so a failure can be repeated.
 */
#include "mapperfixture.h"
#include "rvlinefile.h"
#include "rvtextmapper.h"
#include "rvtextwrap.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace MapperFixture;

namespace {

// The wrapping exactly as defined: every prefix measured, counting up from length 0, and the
// whole piece measured before each break.
QStringList linearWrap(const QFontMetrics &metrics, const QString &line, int limit)
{
    QStringList out;
    QString piece = line;
    // Two different comparisons are at work: a piece exactly as wide as the limit stays whole, but
    // once a piece is too wide, its broken-off part is looked for among prefixes strictly narrower
    // than the limit.
    while (!piece.isEmpty() && metrics.horizontalAdvance(piece) > limit) {
        int length = 0;
        // Ends at the full piece at the latest, because the outer condition has already found that
        // wider than the limit. With a limit of 0 or less it does not run at all and length stays
        // 0.
        while (metrics.horizontalAdvance(piece.left(length)) < limit)
            ++length;
        // n is the length just before the first prefix that reaches the limit. At 12 pixels a
        // character and a limit of 120, ten characters reach it, so n is 9.
        const int n = length == 0 ? 0 : length - 1;
        int k = n;
        // Starts at n itself, the first character after the prefix, so a word that ends exactly
        // there is kept whole. Index 0 is left out because breaking there would give an empty
        // piece and no progress. Without a blank, k stays n and the word is cut.
        for (int i = n; i >= 1; --i) {
            if (piece.at(i) == QLatin1Char(' ') || piece.at(i) == QLatin1Char('\t')) {
                k = i;
                break;
            }
        }
        // Not even one character is narrower than the limit; taking one anyway makes the piece
        // shorter each round, so the outer loop ends.
        if (n == 0)
            k = 1;
        out << piece.left(k);
        // Trimming the remainder removes blanks at the break and also at the end of the line. The
        // first piece is cut before any trimming, so indentation survives there.
        piece = piece.mid(k).trimmed();
    }
    // Runs for an empty remainder too, so an empty line gives one empty display line and a line is
    // never wrapped into nothing.
    out << piece;
    return out;
}

QString lineOfMs(int bytes)
{
    // The count is in characters; for this plain ASCII letter it equals the number of bytes in the
    // file that badInput writes.
    return QString(bytes, QLatin1Char('x'));
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data partner first to fill its rows.
// The QFETCH names and types must match the columns added there. Tests without a partner run once.
class tst_TextMapperLayout : public QObject
{
    Q_OBJECT

private slots:
    void wrapping_data();
    void wrapping();
    void wrapLimitLeavesTheMargin();
    void bisectionEqualsLinearScan_data();
    void bisectionEqualsLinearScan();
    void bisectionEqualsLinearScanOnMixedText();
    void wordWidthsEqualLinearScan_data();
    void wordWidthsEqualLinearScan();
    void longLinesEqualLinearScan_data();
    void longLinesEqualLinearScan();
    void cueLines_data();
    void cueLines();
    void workLimit_data();
    void workLimit();
    void badInput_data();
    void badInput();
};

void tst_TextMapperLayout::wrapping_data()
{
    // A monospaced font, 12 pixels a character: with a 145-pixel area the wrap limit is 120,
    // ten characters exactly.
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("display");
    QTest::newRow("narrower") << 20 << "abc" << QStringList{"abc"};
    QTest::newRow("exactly the limit") << 20 << "abcdefghij" << QStringList{"abcdefghij"};
    // n is 9, inside "ccccc"; the search goes back to the blank at index 7, which gives "aaa bbb"
    // and, after trimming, "ccccc".
    QTest::newRow("third word crosses") << 20 << "aaa bbb ccccc" << QStringList{"aaa bbb", "ccccc"};
    QTest::newRow("word wider than the limit")
            << 20 << "abcdefghijklmno" << QStringList{"abcdefghi", "jklmno"};
    // The first break is at the blank at index 2. The remaining 19 characters have no blank and
    // are cut at 9, and the last ten are exactly 120 pixels wide, so they stay whole.
    QTest::newRow("long word after a short one")
            << 20 << "ab cdefghijklmnopqrstu" << QStringList{"ab", "cdefghijk", "lmnopqrstu"};
    QTest::newRow("indentation on the first line only")
            << 20 << "   aaaa bbbb cc" << QStringList{"   aaaa", "bbbb cc"};
    // Twelve characters are 144 pixels. The character at index 9 is a blank, so nine characters
    // are kept with their blanks, and the other three trim to an empty last piece.
    QTest::newRow("trailing blanks") << 20 << "aaaaaa      " << QStringList{"aaaaaa   ", ""};
    QTest::newRow("tab breaks") << 20 << "aaa\tbbbbbbbb" << QStringList{"aaa", "bbbbbbbb"};
    QTest::newRow("blanks between breaks stripped")
            << 20 << "aaaaaaaa      bbbbbbb \t " << QStringList{"aaaaaaaa ", "bbbbbbb"};
    QTest::newRow("empty line") << 20 << "" << QStringList{""};
    QTest::newRow("only blanks") << 20 << QString(11, ' ') << QStringList{QString(9, ' '), ""};
    // The last character is broken off too, leaving an empty piece behind.
    QTest::newRow("no character fits") << 300 << "abc" << QStringList{"a", "b", "c", ""};
    // After "a" the remainder " b" is trimmed to "b", so the blank gets no piece of its own.
    QTest::newRow("no character fits, blanks") << 300 << "a b" << QStringList{"a", "b", ""};
}

void tst_TextMapperLayout::wrapping()
{
    QFETCH(int, pixelSize);
    QFETCH(QString, line);
    QFETCH(QStringList, display);
    auto mapper = make(145, 400, monoFont(pixelSize));
    // Guards the rows' arithmetic: they hold only if the font really is 12 pixels a character at
    // size 20. At size 300 a character is 180 pixels, wider than the whole limit of 120.
    QCOMPARE(mapper->fontMetrics.horizontalAdvance(QStringLiteral("abcdefghij")),
             pixelSize == 20 ? 120 : 1800);
    layout(mapper.get(), {line});
    QCOMPARE(mapper->displayLines, display);
    QCOMPARE(mapper->lineCount, display.size());
    // Checks the reference against the hand-written rows as well, which the later tests rely on
    // when they have no written expectation.
    QCOMPARE(mapper->displayLines, linearWrap(mapper->fontMetrics, line, 120));
}

void tst_TextMapperLayout::wrapLimitLeavesTheMargin()
{
    // 1026 wide with the panel on: the wrap limit is 873 - 25 = 848; 70 characters are 840
    // pixels and 71 are 852.
    auto mapper = make(1026, 770, monoFont());
    const QString fits(70, QLatin1Char('a'));
    // The first line fits with 8 pixels to spare. The second is 4 pixels too wide and has no
    // blank, so it is cut after 70 characters and leaves "b".
    layout(mapper.get(), {fits, fits + "b"}, true);
    QCOMPARE(mapper->displayLines, (QStringList{fits, fits, "b"}));
    layout(mapper.get(), {fits + "b"}, false); // 1001: 83 characters fit
    QCOMPARE(mapper->displayLines, (QStringList{fits + "b"}));
}

void tst_TextMapperLayout::bisectionEqualsLinearScan_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("kerning pairs") << QStringLiteral("AVAVAVAV To. Wa LTAVATAR Yo, T.V.");
    QTest::newRow("ligatures") << QStringLiteral("office waffle affluent ffi fl ffl");
    QTest::newRow("soft hyphens") << QString::fromUtf8(
            "pro\u00admpt\u00ader tele\u00adprompter\u00ad");
    QTest::newRow("combining marks")
            << QString::fromUtf8("e\u0301e\u0301\u0301 a\u0308o\u0308u\u0308 n\u0303 x\u20dd");
    QTest::newRow("surrogate pairs") << QString::fromUtf8(
            "\U0001F600\U0001F600 x\U0001F44D\U0001F3FD y\U0001F1E9\U0001F1EA");
    QTest::newRow("joiners") << QString::fromUtf8(
            "\U0001F468\u200D\U0001F469\u200D\U0001F467 a\u200Cb\u200Dc");
    QTest::newRow("arabic") << QString::fromUtf8(
            "\u0644\u0627 \u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645 "
            "\u0644\u0644\u0644\u0644\u0627");
    QTest::newRow("thai") << QString::fromUtf8(
            "\u0e17\u0e35\u0e48\u0e19\u0e35\u0e48 \u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22");
    QTest::newRow("hangul jamo") << QString::fromUtf8(
            "\u1100\u1161\u11a8\u1102\u1161 \uac00\ub098");
    QTest::newRow("tabs") << QStringLiteral("a\tbb\t\tccc\td e\tf");
    QTest::newRow("han and kana (fallback font)") << QString::fromUtf8(
            "\u6f22\u5b57\u304b\u306a \u30ab\u30ca\u3002\u6f22A\u5b57 b\u304b");
    QTest::newRow("greek and cyrillic")
            << QString::fromUtf8("\u03a4\u03bf \u0391\u0392\u0393 \u0422\u0435\u043a\u0441\u0442 "
                                 "\u0416\u0416\u0416");
    QTest::newRow("indented with cues")
            << QStringLiteral("    *Now the news.  *And the weather.   ");
}

void tst_TextMapperLayout::bisectionEqualsLinearScan()
{
    // Every limit from 1 to 400: some fall exactly on a prefix width, where "at least as wide"
    // and "wider" part.
    QFETCH(QString, line);
    const QFontMetrics metrics(font(60));
    // Starting below 1 also covers limits that no character can meet, where pieces are taken one
    // character at a time.
    for (int limit = -3; limit <= 400; ++limit) {
        QStringList wrapped;
        wrapScriptLine(metrics, line, limit, &wrapped);
        const QStringList expected = linearWrap(metrics, line, limit);
        if (wrapped != expected)
            QFAIL(qPrintable(QStringLiteral("limit %1: %2 | %3")
                                     .arg(limit)
                                     .arg(wrapped.join(QLatin1Char('|')), expected.join('|'))));
    }
}

void tst_TextMapperLayout::bisectionEqualsLinearScanOnMixedText()
{
    // Random lines of characters whose prefix widths do not always grow.
    const QList<char16_t> pool{u'a',      u'f',      u'i',      u' ',      u'\t',     u'W',
                               u'.',      u'*',      u'\u00ad', u'\u0301', u'\u0644', u'\u0627',
                               u'\u0628', u'\u200d', u'\u0e17', u'\u0e35', u'\u1100', u'\u1161'};
    const QFontMetrics metrics(font(30));
    // The fixed seed gives the same 400 lines and limits on each run; changing the order or number
    // of random calls changes all that follow.
    QRandomGenerator random(20261221);
    for (int round = 0; round < 400; ++round) {
        QString line;
        const int length = 1 + random.bounded(40);
        for (int i = 0; i < length; ++i)
            line += QChar(pool.at(random.bounded(pool.size())));
        // bounded excludes its upper end, so limits run from 5 to 204 and line lengths from 1 to
        // 40.
        const int limit = 5 + random.bounded(200);
        QStringList wrapped;
        wrapScriptLine(metrics, line, limit, &wrapped);
        QCOMPARE(wrapped, linearWrap(metrics, line, limit));
    }
}

void tst_TextMapperLayout::wordWidthsEqualLinearScan_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("kerned") << QStringLiteral("Liberation Sans");
    QTest::newRow("serif") << QStringLiteral("Liberation Serif");
    // Ligatures (ff, fl, ffi) join letters inside words, so words do not add up from letters.
    QTest::newRow("ligatures") << QStringLiteral("DejaVu Sans");
}

void tst_TextMapperLayout::wordWidthsEqualLinearScan()
{
    // Prose lines, wrapped from the widths of their words in one layout, against the
    // definition: kerned pairs where words meet blanks, runs of blanks, indentation, words
    // wider than the area.
    QFETCH(QString, family);
    const QFont f = font(30, family);
    // Stops the test if another font was substituted, since the row would then not exercise the
    // kerning or ligatures it is meant for.
    QCOMPARE(QFontInfo(f).family(), family);
    const QStringList words{
            "To",      "AVATAR", "office",     "waffle",
            "fluffy",  "T.V.",   "Yo,",        "\"Quoted\"",
            "(paren)", "*Cue",   "na\u00efve", "\u20ac5",
            "\u2014",  "Wa",     "LT",         "extraordinarily-long-compound-words"};
    QRandomGenerator random(20261226);
    QStringList script;
    for (int i = 0; i < 60; ++i) {
        QString line = i % 5 == 0 ? QStringLiteral("   ") : QString();
        const int count = 1 + random.bounded(60);
        for (int w = 0; w < count; ++w) {
            line += words.at(random.bounded(words.size()));
            // Five times in six a single blank follows, otherwise three. Each line therefore also
            // ends in blanks, which the wrapping has to deal with at the last break.
            line += random.bounded(6) ? QStringLiteral(" ") : QStringLiteral("   ");
        }
        script << line;
    }
    const QFontMetrics metrics(f);
    for (int limit : {60, 173, 250, 401, 800}) {
        // One wrapper serves all 60 lines of a limit, so anything it carries over from one line to
        // the next must not change the result.
        TextWrapper wrapper(metrics, limit);
        for (const QString &line : qAsConst(script)) {
            QStringList wrapped;
            QVERIFY(wrapper.wrap(line, &wrapped));
            const QStringList expected = linearWrap(metrics, line, limit);
            if (wrapped != expected)
                QFAIL(qPrintable(QStringLiteral("limit %1: %2 | %3")
                                         .arg(limit)
                                         .arg(wrapped.join(QLatin1Char('|')), expected.join('|'))));
        }
    }
}

void tst_TextMapperLayout::longLinesEqualLinearScan_data()
{
    QTest::addColumn<QString>("line");
    // Longer than a piece measured whole; kerned pairs make per-character guesses drift.
    QTest::newRow("prose") << QStringLiteral("To AVery WAVY Tale, Yo. office ").repeated(170);
    QTest::newRow("one word") << QStringLiteral("AVTAWaYoT.").repeated(450);
    QString stacked;
    QString unbroken;
    for (int i = 0; i < 150; ++i) {
        QString marks;
        // Stays within U+0300 to U+036F, the combining marks. As 13 and 0x70 share no factor, the
        // 20 marks on one letter are all different.
        for (int m = 0; m < 20; ++m)
            marks += QChar(char16_t(0x300 + (i * 7 + m * 13) % 0x70));
        // A blank follows each third letter, so this text can break between words; the unbroken
        // one has no blank and must be cut inside.
        stacked += QChar(u'a' + i % 26) + marks + (i % 3 == 2 ? " " : "");
        unbroken += QChar(u'A' + i % 26) + marks.left(12);
    }
    QTest::newRow("stacked marks") << stacked;
    QTest::newRow("unbroken line of marks") << unbroken;
    // Bytes that are not UTF-8 read as Windows-1252, control characters and soft hyphens
    // included; only line ends are left out.
    const uint seed = qEnvironmentVariableIsSet("VELORA_TEST_SEED")
                              ? qEnvironmentVariableIntValue("VELORA_TEST_SEED")
                              : 20261226u;
    // Logs the seed so that a failing run can be repeated, or other text tried, by setting the
    // variable.
    qInfo("random Windows-1252 text: VELORA_TEST_SEED=%u", seed);
    QRandomGenerator random(seed);
    QByteArray bytes;
    while (bytes.size() < 3000) {
        const char c = char(random.bounded(256));
        if (c != '\n' && c != '\r')
            bytes += c;
    }
    bytes += '\xff'; // never UTF-8
    QTest::newRow("random Windows-1252") << decodeScriptText(bytes);
}

void tst_TextMapperLayout::longLinesEqualLinearScan()
{
    QFETCH(QString, line);
    const QFontMetrics metrics(font(30));
    // Limits that fall exactly on prefix widths, where a prefix reaches the limit without
    // making the piece wider.
    QList<int> limits{250, 801};
    // Measured from the row's own text, so equality with a prefix width is certain to occur
    // whatever the font's widths are.
    for (int length : {17, 53})
        limits << metrics.horizontalAdvance(line.left(length));
    for (int limit : qAsConst(limits)) {
        QStringList wrapped;
        wrapScriptLine(metrics, line, limit, &wrapped);
        const QStringList expected = linearWrap(metrics, line, limit);
        if (wrapped != expected)
            QFAIL(qPrintable(QStringLiteral("limit %1: %2 display lines, %3 expected")
                                     .arg(limit)
                                     .arg(wrapped.size())
                                     .arg(expected.size())));
    }
}

void tst_TextMapperLayout::cueLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("cues");
    QTest::newRow("lines 0 and 5")
            << QStringList{"*a", "b", "c", "d", "e", "f*", "g", "h", "i"} << QList<int>{0, 0, 5, 8};
    QTest::newRow("several marks listed once")
            << QStringList{"a", "b", "**c*", "d"} << QList<int>{0, 2, 3};
    QTest::newRow("one line") << QStringList{"a"} << QList<int>{0, 0};
    QTest::newRow("one line with a mark") << QStringList{"a*"} << QList<int>{0, 0, 0};
    QTest::newRow("mark on a continuation line")
            << QStringList{"aaaa bbbb *ccc", "d"} << QList<int>{0, 1, 2};
    // The last index is lineCount - 1, which is -1 without lines; code that reads the list has to
    // expect that.
    QTest::newRow("no lines") << QStringList() << QList<int>{0, -1};
}

void tst_TextMapperLayout::cueLines()
{
    QFETCH(QStringList, lines);
    auto mapper = make(145, 400, monoFont());
    layout(mapper.get(), lines);
    QTEST(mapper->cueLines, "cues");
    QCOMPARE(mapper->lineCount, mapper->displayLines.size());
    mapper->renderFrame(); // also with nothing laid out
}

void tst_TextMapperLayout::workLimit_data()
{
    QTest::addColumn<QStringList>("script");
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("*Line %1 of a long script that wraps onto a second line.")
                        .arg(i, 5, 10, QLatin1Char('0'));
    QTest::newRow("many script lines") << many;
    QTest::newRow("one long line")
            << QStringList{QStringLiteral("*Words of one endless paragraph. ").repeated(30000),
                           QStringLiteral("never reached")};
    QTest::newRow("one long line of stacked marks")
            << QStringList{QString::fromUtf8("*a\u0301\u0308\u0323\u0330\u0345").repeated(60000),
                           QStringLiteral("never reached")};
}

void tst_TextMapperLayout::workLimit()
{
    // With the limit shortened far below what the script takes, only the beginning of the
    // whole layout is made, cut between two display lines, also inside a script line.
    QFETCH(QStringList, script);
    auto mapper = make(600, 400, font(40));
    // Laid out once under the default limit to get the full result, which the shortened run is
    // compared with.
    layout(mapper.get(), script);
    QVERIFY(!mapper->layoutCut);
    const QStringList whole = mapper->displayLines;
    // Makes sure there is enough text for the short limit to cut; otherwise the checks below would
    // prove little.
    QVERIFY(whole.size() > 1000);

    mapper->layoutTimeLimitMs = 20;
    layout(mapper.get(), script);
    QVERIFY(mapper->layoutCut);
    QVERIFY(mapper->lineCount >= 1);
    QVERIFY(mapper->lineCount < whole.size());
    QCOMPARE(mapper->lineCount, mapper->displayLines.size());
    // Being cut may shorten the result but not alter it: the lines made so far must equal the
    // start of the full layout.
    QCOMPARE(mapper->displayLines, whole.mid(0, mapper->lineCount));
    QList<int> cues{0};
    for (int i = 0; i < mapper->lineCount; ++i) {
        if (mapper->displayLines.at(i).contains(QLatin1Char('*')))
            cues << i;
    }
    // The closing cue belongs to the cut layout's own last line, not to that of the whole script.
    cues << mapper->lineCount - 1;
    QCOMPARE(mapper->cueLines, cues);
    mapper->renderFrame();
}

void tst_TextMapperLayout::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hasLines");
    QTest::newRow("empty file") << "empty" << false;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("directory") << "directory" << false;
    QTest::newRow("binary bytes") << "binary" << true;
    QTest::newRow("tens of megabytes") << "huge" << true;
    QTest::newRow("1 MB line without blanks") << "longline" << true;
}

void tst_TextMapperLayout::badInput()
{
    QFETCH(QString, kind);
    QFETCH(bool, hasLines);
    // Removes the directory and the script in it when the test function ends, including an early
    // return.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("script.txt"));
    QByteArray bytes;
    if (kind == QLatin1String("binary")) {
        // A fixed formula rather than random bytes, so the file is the same on each run.
        for (int i = 0; i < 64 * 1024; ++i)
            bytes += char((i * 7919 + i / 3) & 0xff);
    } else if (kind == QLatin1String("huge")) {
        const QByteArray line =
                "*A line of an enormous script, long enough to wrap here and there.\n";
        while (bytes.size() < 30 * 1024 * 1024)
            bytes += line;
    } else if (kind == QLatin1String("longline")) {
        bytes = QByteArray(1024 * 1024, 'x');
    }
    if (kind == QLatin1String("directory")) {
        path = dir.path();
    } else if (kind != QLatin1String("missing")) {
        // Declared in this block so that its destructor flushes and closes the file before
        // readTextLines opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    auto mapper = make(1026, 770, font(100));
    readTextLines(path, &mapper->inputLines);
    QCOMPARE(!mapper->inputLines.isEmpty(), hasLines);
    if (!hasLines)
        return; // the view refuses such a script before any layout

    // The huge script stops at the (shortened) work limit; everything else lays out whole.
    mapper->layoutTimeLimitMs = kind == QLatin1String("huge") ? 300 : 30000;
    mapper->setPromptHelper(true);
    mapper->layoutText();
    QVERIFY(mapper->lineCount >= 1);
    QCOMPARE(mapper->cueLines.first(), 0);
    QCOMPARE(mapper->cueLines.last(), mapper->lineCount - 1);
    QCOMPARE(mapper->layoutCut, kind == QLatin1String("huge"));
    // A script line gives at least one display line, even when empty, so fewer display lines than
    // input lines shows that the layout stopped early.
    if (kind == QLatin1String("huge"))
        QVERIFY(mapper->lineCount < mapper->inputLines.size());
    // Without blanks nothing is trimmed at the breaks, so the joined pieces must give back each
    // character of the line.
    if (kind == QLatin1String("longline"))
        QCOMPARE(mapper->displayLines.join(QString()), lineOfMs(1024 * 1024));
    // These calls have no result to compare; they must simply get through both ends of the text
    // and a frame, also after a cut layout.
    mapper->toTop();
    mapper->toBottom();
    mapper->renderFrame();
}

QTEST_MAIN(tst_TextMapperLayout)
#include "tst_textmapper_layout.moc"
