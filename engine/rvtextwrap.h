#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QStringView>

#include <memory>

class QFontMetrics;

// Word wrapping of one script line into display lines.

// How long the wrapping may go on: once the clock shows more than the limit, no further
// display line is begun. A negative limit never passes.
struct WrapWorkLimit
{
    QElapsedTimer clock;
    qint64 milliseconds = -1;

    bool passed() const { return milliseconds >= 0 && clock.elapsed() > milliseconds; }
};

// The width of text as the layout measures it.
int textAdvance(const QFontMetrics &metrics, QStringView text);

// Breaks line into display lines no wider than limit and appends them to *out: at the last
// blank or tab that fits, inside a word where none does, and at least one character per
// display line. Continuation lines are stripped of white space at both ends; every line gives
// at least one display line. Before each display line the work limit is looked at: once it
// has passed, no further display line is made and the result is false (the line was cut).
bool wrapScriptLine(const QFontMetrics &metrics, const QString &line, int limit, QStringList *out,
                    const WrapWorkLimit &work = WrapWorkLimit());

// The same wrapping for the lines of one layout, which share what was measured: the widths of
// words and of pairs of characters, and per-character advances.
class TextWrapper
{
public:
    TextWrapper(const QFontMetrics &metrics, int limit);
    ~TextWrapper();

    // As wrapScriptLine.
    bool wrap(const QString &line, QStringList *out, const WrapWorkLimit &work = WrapWorkLimit());

private:
    struct Caches;

    // Lines of printable text in growing scripts, broken at blanks from the widths of words.
    // False when the font proved not to add words up (nothing is appended then); *done tells
    // whether the line was wrapped whole.
    bool wrapByWords(const QString &line, QStringList *out, const WrapWorkLimit &work, bool *done);
    // The break of one display line of a piece whose widths grow: false when the piece fits
    // as it is, else true with the display line's length in *k.
    bool growingBreak(QStringView piece, qsizetype *k);
    // Any line whose widths grow with length.
    bool wrapGrowing(const QString &line, QStringList *out, const WrapWorkLimit &work);
    // Any other line: searched by grapheme clusters, with an exact scan near the result.
    bool wrapShaped(const QString &line, QStringList *out, const WrapWorkLimit &work);

    qint64 width64(QStringView text);
    qint64 wordWidth64(QStringView word);
    qint64 pairAdjust64(QChar a, QChar b);

    const QFontMetrics &metrics;
    const int limit;
    std::unique_ptr<Caches> caches;
    bool wordsTrusted = true;
};
