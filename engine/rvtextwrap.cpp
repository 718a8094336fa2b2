#include "rvtextwrap.h"

#include <QFontMetrics>

namespace {

// Up to this length the whole piece is measured to decide whether it must be broken; a longer
// piece is wider than the limit when one of its prefixes is.
constexpr qsizetype exactPieceLength = 4096;

bool isBreakChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Whether text made of such characters only is sure to grow wider with every character added.
// Not so for shaped scripts, combining marks, joiners, soft hyphens and surrogate halves: their
// forms change with what follows, so a longer prefix can be narrower.
bool widthGrowsPast(QChar c)
{
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        break;
    }
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    case QChar::Script_Hangul:
        // Precomposed syllables only; conjoining jamo combine with their neighbours.
        return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
    default:
        return false;
    }
}

bool widthsGrow(QStringView text)
{
    for (const QChar c : text) {
        if (!widthGrowsPast(c))
            return false;
    }
    return true;
}

// Whether the piece is wider than limit; guess is a length whose prefix is likely wider.
bool widerThan(const QFontMetrics &metrics, QStringView piece, int limit, qsizetype guess)
{
    if (piece.size() <= exactPieceLength)
        return textAdvance(metrics, piece) > limit;
    for (qsizetype probe = qMax<qsizetype>(1, guess);; probe *= 2) {
        if (probe >= piece.size())
            return textAdvance(metrics, piece) > limit;
        if (textAdvance(metrics, piece.first(probe)) > limit)
            return true;
    }
}

// The fitting length, searching outwards from hint, the likely first length that reaches the
// limit (the previous display line's).
qsizetype fittingLengthNear(const QFontMetrics &metrics, QStringView piece, int limit,
                            qsizetype hint)
{
    if (limit <= 0 || piece.isEmpty())
        return 0;
    const qsizetype size = piece.size();
    const auto reaches = [&](qsizetype length) {
        return textAdvance(metrics, piece.first(length)) >= limit;
    };
    // Bracket the first length that reaches the limit: prefix lo is narrower than the limit,
    // prefix hi reaches it.
    qsizetype lo;
    qsizetype hi;
    hint = qBound<qsizetype>(1, hint, size);
    if (reaches(hint)) {
        hi = hint;
        lo = 0;
        for (qsizetype step = 1; hint - step > 0; step *= 2) {
            if (!reaches(hint - step)) {
                lo = hint - step;
                break;
            }
            hi = hint - step;
        }
    } else {
        lo = hint;
        hi = -1;
        for (qsizetype step = 1; hint + step < size; step *= 2) {
            if (reaches(hint + step)) {
                hi = hint + step;
                break;
            }
            lo = hint + step;
        }
        if (hi < 0) {
            if (!reaches(size))
                return size - 1; // nothing reaches it: only for a piece that is not too wide
            hi = size;
        }
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (reaches(mid))
            hi = mid;
        else
            lo = mid;
    }
    // Bisection finds the first prefix that reaches the limit only where widths grow with
    // length; elsewhere scan up to it, as the definition does.
    if (!widthsGrow(piece.first(hi))) {
        for (qsizetype length = 1; length < hi; ++length) {
            if (reaches(length))
                return length - 1;
        }
    }
    return hi - 1;
}

} // namespace

int textAdvance(const QFontMetrics &metrics, QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Measure exactly this many characters: the metrics would itemize a longer string whole.
    return metrics.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
}

qsizetype fittingLength(const QFontMetrics &metrics, QStringView piece, int limit)
{
    return fittingLengthNear(metrics, piece, limit, 1);
}

void wrapScriptLine(const QFontMetrics &metrics, const QString &line, int limit, QStringList *out)
{
    // The piece is a window into line, so a long line is never copied piece by piece.
    QStringView piece(line);
    // Display lines of one script line are mostly alike in length: each search starts from
    // the previous one's result.
    qsizetype hint = 1;
    // An empty piece is never broken, also when the limit is negative on a tiny area.
    while (!piece.isEmpty() && widerThan(metrics, piece, limit, 2 * hint)) {
        const qsizetype n = fittingLengthNear(metrics, piece, limit, hint);
        hint = n + 1;
        qsizetype k = n;
        for (qsizetype i = n; i >= 1; --i) {
            if (isBreakChar(piece.at(i))) {
                k = i;
                break;
            }
        }
        if (n == 0)
            k = 1;
        out->append(piece.first(k).toString());
        piece = piece.sliced(k).trimmed();
    }
    out->append(piece.toString());
}
