#include "rvtextwrap.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

#include <array>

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
    case QChar::Mark_Enclosing:
        // The generic diacritics add nothing or their own width to a cluster, however many
        // are stacked; marks of a script of their own take part in its shaping.
        return c.script() == QChar::Script_Inherited;
    case QChar::Mark_SpacingCombining:
        return false;
    case QChar::Other_Format:
        // A soft hyphen is invisible inside a run; joiners and direction marks are not.
        return c == QChar::SoftHyphen;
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

// The lengths at which a search measures a piece: every length where widths grow with it,
// else the grapheme cluster boundaries (taken from the whole line) and the piece's end.
class Stops
{
public:
    explicit Stops(qsizetype size)
        : size(size)
        , stops(size)
    {
    }
    Stops(const QList<qsizetype> &bounds, qsizetype pieceStart, qsizetype size)
        : size(size)
    {
        first = std::upper_bound(bounds.cbegin(), bounds.cend(), pieceStart) - bounds.cbegin();
        const qsizetype last =
                std::lower_bound(bounds.cbegin() + first, bounds.cend(), pieceStart + size)
                - bounds.cbegin();
        data = bounds.constData();
        offset = pieceStart;
        stops = last - first + 1;
    }

    qsizetype count() const { return stops; }

    qsizetype at(qsizetype i) const
    {
        if (!data)
            return i + 1;
        return i + 1 < stops ? data[first + i] - offset : size;
    }
    // The index of the first stop at or beyond length (the last stop when none is).
    qsizetype indexOf(qsizetype length) const
    {
        if (!data)
            return qBound<qsizetype>(0, length - 1, stops - 1);
        qsizetype lo = 0, hi = stops - 1;
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (at(mid) >= length)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    bool everyLength() const { return !data; }

private:
    const qsizetype *data = nullptr;
    qsizetype first = 0;
    qsizetype offset = 0;
    qsizetype size;
    qsizetype stops = 0;
};

// Where widths may not grow, the exact scan covers this many clusters before the first stop
// that reaches the limit, and at least this many characters: a shaped form changes with its
// neighbours only.
constexpr qsizetype windowClusters = 3;
constexpr qsizetype windowChars = 8;

// Whether prefix is at least limit wide; if so, its width goes to *reachedWidth when given.
bool prefixReaches(const QFontMetrics &metrics, QStringView prefix, int limit, int *reachedWidth)
{
    const int width = textAdvance(metrics, prefix);
    if (width < limit)
        return false;
    if (reachedWidth)
        *reachedWidth = width;
    return true;
}

// The fitting length, searching outwards from hint, the likely first length that reaches the
// limit. When reachedWidth is given it receives the width of the first prefix found to reach the
// limit (the last one measured that does), or stays untouched when none does.
qsizetype fittingLengthNear(const QFontMetrics &metrics, QStringView piece, int limit,
                            qsizetype hint, const Stops &stops, int *reachedWidth = nullptr)
{
    if (limit <= 0 || piece.isEmpty())
        return 0;
    const qsizetype size = piece.size();
    const auto reaches = [&](qsizetype length) {
        return prefixReaches(metrics, piece.first(length), limit, reachedWidth);
    };
    // Bracket the first stop that reaches the limit, by index: stop lo is narrower than the
    // limit (-1: the empty prefix), stop hi reaches it.
    const qsizetype count = stops.count();
    const qsizetype start = stops.indexOf(qBound<qsizetype>(1, hint, size));
    qsizetype lo;
    qsizetype hi;
    if (reaches(stops.at(start))) {
        hi = start;
        lo = -1;
        for (qsizetype step = 1; start - step >= 0; step *= 2) {
            if (!reaches(stops.at(start - step))) {
                lo = start - step;
                break;
            }
            hi = start - step;
        }
    } else {
        lo = start;
        hi = -1;
        for (qsizetype step = 1; start + step < count; step *= 2) {
            if (reaches(stops.at(start + step))) {
                hi = start + step;
                break;
            }
            lo = start + step;
        }
        if (hi < 0) {
            if (lo == count - 1 || !reaches(size))
                return size - 1; // nothing reaches it: only for a piece that is not too wide
            hi = count - 1;
        }
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (reaches(stops.at(mid)))
            hi = mid;
        else
            lo = mid;
    }
    const qsizetype reached = stops.at(hi);
    if (stops.everyLength() && widthsGrow(piece.first(reached)))
        return reached - 1;
    // Where widths may not grow, scan a window before it one length at a time, as the
    // definition does.
    qsizetype from = hi >= windowClusters ? stops.at(hi - windowClusters) : 0;
    from = qMax<qsizetype>(0, qMin(from, reached - windowChars));
    for (qsizetype length = from + 1; length < reached; ++length) {
        if (reaches(length))
            return length - 1;
    }
    return reached - 1;
}

// The display length of the current piece: at the last blank or tab that fits, else n, and at
// least one character.
qsizetype breakLength(QStringView piece, qsizetype n)
{
    if (n == 0)
        return 1;
    for (qsizetype i = n; i >= 1; --i) {
        if (isBreakChar(piece.at(i)))
            return i;
    }
    return n;
}

// Per-character advances, the sum of which guesses a prefix width without shaping it. Kerning,
// ligatures and rounding make the guess a little off, so it only says where to measure.
class AdvanceGuess
{
public:
    explicit AdvanceGuess(const QFontMetrics &metrics)
        : metrics(metrics)
    {
        latin1.fill(-1);
    }

    int operator()(QChar c)
    {
        if (c.unicode() < latin1.size()) {
            int &advance = latin1[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            return advance;
        }
        const auto found = others.constFind(c.unicode());
        if (found != others.cend())
            return *found;
        const int advance = metrics.horizontalAdvance(c);
        others.insert(c.unicode(), advance);
        return advance;
    }

private:
    const QFontMetrics &metrics;
    std::array<int, 256> latin1;
    QHash<char16_t, int> others;
};

// The first length whose guessed prefix width reaches limit, or 0 when none does.
qsizetype guessReachingLength(AdvanceGuess &guess, QStringView piece, int limit)
{
    qint64 width = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        width += guess(piece.at(i));
        if (width >= limit)
            return i + 1;
    }
    return 0;
}

// The fitting length of a piece whose widths grow with length, searched from candidate, the
// guessed first length that reaches the limit. Characters guessed to add nothing (combining
// marks) make a guess one cluster off; stepping over every length of that cluster would cost a
// dozen measurements of a long prefix, so the search first gallops over the lengths that end
// with a character guessed to add width, then bisects every length between the two it found,
// the one just below the upper first. When reachedWidth is given it receives the width of the
// first prefix that reaches the limit, or stays untouched when none does.
qsizetype growingFittingLength(const QFontMetrics &metrics, AdvanceGuess &guess, QStringView piece,
                               int limit, qsizetype candidate, int *reachedWidth)
{
    const qsizetype size = piece.size();
    if (limit <= 0 || size == 0)
        return 0;
    // hi only ever decreases once set, so the last width recorded is that of the result.
    const auto reaches = [&](qsizetype length) {
        return prefixReaches(metrics, piece.first(length), limit, reachedWidth);
    };
    const auto widens = [&](qsizetype length) { return guess(piece.at(length - 1)) > 0; };
    // The steps-th length above from (below it) that ends with a widening character, or the
    // piece's end (0) when there are fewer.
    const auto above = [&](qsizetype from, qsizetype steps) {
        qsizetype length = from;
        while (steps > 0 && length < size) {
            ++length;
            if (widens(length))
                --steps;
        }
        return length;
    };
    const auto below = [&](qsizetype from, qsizetype steps) {
        qsizetype length = from;
        while (steps > 0 && length > 0) {
            --length;
            if (length > 0 && widens(length))
                --steps;
        }
        return length;
    };
    // Prefix lo is narrower than the limit, prefix hi reaches it.
    qsizetype lo = 0;
    qsizetype hi;
    const qsizetype start = qBound<qsizetype>(1, candidate, size);
    if (reaches(start)) {
        hi = start;
        qsizetype length = start - 1;
        for (qsizetype steps = 1; length > 0; steps *= 2) {
            if (!reaches(length)) {
                lo = length;
                break;
            }
            hi = length;
            length = below(length, steps);
        }
    } else {
        lo = start;
        qsizetype length = above(start, 1);
        for (qsizetype steps = 2;; steps *= 2) {
            if (length >= size) {
                if (lo == size || !reaches(size))
                    return size - 1; // nothing reaches it: only for a piece that is not too wide
                hi = size;
                break;
            }
            if (reaches(length)) {
                hi = length;
                break;
            }
            lo = length;
            length = above(length, steps);
        }
    }
    if (hi - lo > 1) {
        if (reaches(hi - 1))
            hi = hi - 1;
        else
            lo = hi - 1;
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (reaches(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi - 1;
}

// A display line that shares the characters of its script line, which the layout keeps
// anyway, instead of a copy of them: a long script is not held twice. Writing to it detaches
// it as to any shared string.
QString sharedPart(const QString &line, QStringView part)
{
    if (part.size() == line.size())
        return line;
    QString::DataPointer data = line.data_ptr();
    if (!data.d_ptr() || part.isEmpty())
        return part.toString(); // characters the string does not own
    Q_ASSERT(part.data() >= line.constData()
             && part.data() + part.size() <= line.constData() + line.size());
    data.ptr = const_cast<char16_t *>(part.utf16());
    data.size = part.size();
    return QString(std::move(data));
}

// The last display line of a script line.
void appendRest(const QString &line, QStringView piece, QStringList *out)
{
    out->append(sharedPart(line, piece));
}

// Grapheme cluster boundaries of text after its start, its end included.
QList<qsizetype> clusterBoundaries(const QString &text)
{
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        bounds.append(finder.position());
    return bounds;
}

// Whether text of such characters may be wrapped from the widths of its words: printable,
// growing, not a tab (whose width depends on where it stands), not a mark or a control.
bool wordsAddUp(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return widthGrowsPast(c);
    }
}

bool wordsAddUp(QStringView text)
{
    for (const QChar c : text) {
        if (!wordsAddUp(c))
            return false;
    }
    return true;
}

// No more words are kept than this; a script of ever new words starts the cache again.
constexpr qsizetype maxCachedWords = 1 << 16;
// Longer words are not measured whole: the display lines around them are found by measuring.
constexpr qsizetype maxWordLength = 64;

} // namespace

int textAdvance(const QFontMetrics &metrics, QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Measure exactly this many characters: the metrics would itemize a longer string whole.
    return metrics.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
}

struct TextWrapper::Caches
{
    explicit Caches(const QFontMetrics &metrics)
        : exact(metrics)
        , guess(metrics)
    {
    }

    QFontMetricsF exact;
    AdvanceGuess guess;
    QHash<QString, qint64> words;
    QHash<quint32, qint64> pairs;
};

TextWrapper::TextWrapper(const QFontMetrics &metrics, int limit)
    : metrics(metrics)
    , limit(limit)
    , caches(std::make_unique<Caches>(metrics))
{
}

TextWrapper::~TextWrapper() = default;

qint64 TextWrapper::width64(QStringView text)
{
    // The metrics add up their advances in 64ths of a pixel and round the sum.
    const qreal width =
            caches->exact.horizontalAdvance(QString::fromRawData(text.data(), text.size()));
    return qRound64(width * 64);
}

qint64 TextWrapper::wordWidth64(QStringView word)
{
    const QString key = word.toString();
    const auto found = caches->words.constFind(key);
    if (found != caches->words.cend())
        return *found;
    if (caches->words.size() >= maxCachedWords)
        caches->words.clear();
    const qint64 width = width64(word);
    caches->words.insert(key, width);
    return width;
}

qint64 TextWrapper::pairAdjust64(QChar a, QChar b)
{
    const quint32 key = (quint32(a.unicode()) << 16) | b.unicode();
    const auto found = caches->pairs.constFind(key);
    if (found != caches->pairs.cend())
        return *found;
    const QChar both[2] = {a, b};
    const qint64 adjust = width64(QStringView(both, 2)) - wordWidth64(QStringView(both, 1))
                          - wordWidth64(QStringView(both + 1, 1));
    caches->pairs.insert(key, adjust);
    return adjust;
}

namespace {

int rounded(qint64 width64)
{
    return int((width64 + 32) >> 6);
}

} // namespace

bool TextWrapper::wrapByWords(const QString &line, QStringList *out, const WrapWorkLimit &work,
                              bool *done)
{
    // Prefix widths that end between words are the words' own widths added up, with the
    // adjustment of each pair of characters where a word meets a blank (kerning). Words are
    // measured once for the whole layout, so a display line that breaks at a blank takes no
    // shaping at all. A prefix that ends inside a word is measured as everywhere else.
    const qsizetype firstOut = out->size();
    bool checked = false;
    QStringView piece(line);
    while (!piece.isEmpty()) {
        const qsizetype size = piece.size();
        qint64 sum = 0;
        qsizetype breakAt = 0; // the last blank, after the first character, before which it fits
        int breakWidth = 0;
        qsizetype overAt = -1; // the first word or blank end past the limit
        bool longWord = false;
        QChar last;
        for (qsizetype i = 0; i < size;) {
            const bool blank = piece.at(i) == QLatin1Char(' ');
            qsizetype end = i + 1;
            while (!blank && end < size && end - i <= maxWordLength
                   && piece.at(end) != QLatin1Char(' '))
                ++end;
            if (end - i > maxWordLength) {
                // Measured as a whole again for each display line, a word that long would cost
                // its length squared.
                longWord = true;
                break;
            }
            if (blank && i >= 1 && rounded(sum) < limit) {
                breakAt = i;
                breakWidth = rounded(sum);
            }
            if (i > 0)
                sum += pairAdjust64(last, piece.at(i));
            sum += wordWidth64(piece.sliced(i, end - i));
            last = piece.at(end - 1);
            i = end;
            if (rounded(sum) > limit) {
                overAt = end;
                break;
            }
        }
        qsizetype k = breakAt;
        if (longWord || (overAt >= 0 && k == 0)) {
            // Not even the first word fits, or a long word comes before the limit: measured.
            if (!growingBreak(piece, &k))
                break;
        } else if (overAt < 0) {
            break; // the rest fits
        } else if (!checked) {
            // Once a line, the sums are checked against the metrics themselves; a font whose
            // words shape differently side by side is then wrapped by measuring alone.
            checked = true;
            if (textAdvance(metrics, piece.first(k)) != breakWidth
                || textAdvance(metrics, piece.first(overAt)) != rounded(sum)) {
                out->resize(firstOut);
                return false;
            }
        }
        out->append(sharedPart(line, piece.first(k)));
        piece = piece.sliced(k).trimmed();
        if (work.passed()) {
            *done = false;
            return true;
        }
    }
    appendRest(line, piece, out);
    *done = true;
    return true;
}

bool TextWrapper::growingBreak(QStringView piece, qsizetype *k)
{
    // A guess from per-character advances points at the first prefix that reaches the limit;
    // the exact search then starts there, so it mostly takes two measurements. Growing widths
    // also settle whether the piece is wider than the limit: it is when that prefix is wider,
    // and it is not when no prefix, the whole piece included, reaches the limit.
    const qsizetype size = piece.size();
    const qsizetype candidate = guessReachingLength(caches->guess, piece, limit);
    qsizetype n;
    if (candidate == 0) {
        // Guessed to fit: the piece is about one display line at most, so measure it whole.
        if (textAdvance(metrics, piece) <= limit)
            return false;
        n = fittingLengthNear(metrics, piece, limit, size, Stops(size));
    } else {
        int reached = -1;
        n = growingFittingLength(metrics, caches->guess, piece, limit, candidate, &reached);
        if (reached < 0)
            return false; // not even the whole piece reaches the limit
        // A prefix exactly at the limit does not make the piece wider; what follows may.
        if (reached == limit && (n + 1 == size || !widerThan(metrics, piece, limit, n + 2)))
            return false;
    }
    *k = breakLength(piece, n);
    return true;
}

namespace {

// Breaks pieces off line while breakOf(piece, &k) finds one k characters long, then appends the
// rest; false when the work limit passed first.
template<typename Break>
bool breakPieces(const QString &line, QStringList *out, const WrapWorkLimit &work, Break breakOf)
{
    // The piece is a window into line, so a long line is never copied piece by piece.
    QStringView piece(line);
    qsizetype k = 0;
    while (!piece.isEmpty() && breakOf(piece, &k)) {
        out->append(sharedPart(line, piece.first(k)));
        piece = piece.sliced(k).trimmed();
        if (work.passed())
            return false;
    }
    appendRest(line, piece, out);
    return true;
}

} // namespace

bool TextWrapper::wrapGrowing(const QString &line, QStringList *out, const WrapWorkLimit &work)
{
    return breakPieces(line, out, work,
                       [this](QStringView piece, qsizetype *k) { return growingBreak(piece, k); });
}

bool TextWrapper::wrapShaped(const QString &line, QStringList *out, const WrapWorkLimit &work)
{
    QList<qsizetype> bounds;
    // Display lines of one script line are mostly alike in length: each search starts from
    // the previous one's result.
    qsizetype hint = 1;
    return breakPieces(line, out, work, [&](QStringView piece, qsizetype *k) {
        // An empty piece is never broken, also when the limit is negative on a tiny area.
        if (!widerThan(metrics, piece, limit, 2 * hint))
            return false;
        if (bounds.isEmpty())
            bounds = clusterBoundaries(line);
        const qsizetype start = piece.data() - line.constData();
        const qsizetype n =
                fittingLengthNear(metrics, piece, limit, hint, Stops(bounds, start, piece.size()));
        hint = n + 1;
        *k = breakLength(piece, n);
        return true;
    });
}

bool TextWrapper::wrap(const QString &line, QStringList *out, const WrapWorkLimit &work)
{
    if (work.passed())
        return false;
    if (limit > 0 && wordsTrusted && wordsAddUp(line)) {
        bool done = false;
        if (wrapByWords(line, out, work, &done))
            return done;
        wordsTrusted = false;
    }
    if (limit > 0 && widthsGrow(line))
        return wrapGrowing(line, out, work);
    return wrapShaped(line, out, work);
}

bool wrapScriptLine(const QFontMetrics &metrics, const QString &line, int limit, QStringList *out,
                    const WrapWorkLimit &work)
{
    TextWrapper wrapper(metrics, limit);
    return wrapper.wrap(line, out, work);
}
