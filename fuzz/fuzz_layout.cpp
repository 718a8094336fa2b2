// Fuzzes the script layout with random text, prompting areas and font sizes, and a short work
// limit: the display lines must be those of the line-breaking rules applied one length at a
// time (the layout finds the same breaks faster; long lines are checked on a sample of their
// display lines), the cue lines must list exactly the lines with a mark, and frames drawn at
// any position must stay inside their images. Run it with the options in fuzz_layout.options,
// which let it reach long lines at once.
#include "rvtextmapper.h"
#include "rvtextwrap.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

#define check(ok) checkThat(ok, #ok)

void checkThat(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

bool isBreakChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool widerThan(const QFontMetrics &metrics, QStringView piece, int limit)
{
    return textAdvance(metrics, piece) > limit;
}

// The break of one display line by the rules as stated: the fitting length is one less than
// the first length, counting up from 0, whose prefix is at least as wide as the limit; the
// display line ends at the last blank or tab up to it, else there, and takes at least one
// character. A display line longer than scanLimit is checked where the scan would end (the
// prefix before it narrower, the one after it reaching the limit), not all the way up.
qsizetype referenceBreak(const QFontMetrics &metrics, QStringView piece, int limit,
                         qsizetype produced)
{
    constexpr qsizetype scanLimit = 120;
    qsizetype first = 0;
    if (produced > scanLimit) {
        first = produced + 1;
        while (first > 0 && textAdvance(metrics, piece.first(first - 1)) >= limit)
            --first;
        while (textAdvance(metrics, piece.first(first)) < limit)
            ++first;
    } else {
        while (textAdvance(metrics, piece.first(first)) < limit)
            ++first;
    }
    const qsizetype n = first == 0 ? 0 : first - 1;
    if (n == 0)
        return 1;
    for (qsizetype i = n; i >= 1; --i) {
        if (isBreakChar(piece.at(i)))
            return i;
    }
    return n;
}

// Checks the display lines that one script line gave against the rules: every one of them
// when they are few, else a sample from its beginning, middle and end. A line cut by the work
// limit ends with a broken display line, not with its rest.
void checkLine(const QFontMetrics &metrics, const QString &line, int limit,
               const QStringList &display, bool cut)
{
    // Where each display line's piece begins and ends in the script line.
    QList<qsizetype> starts;
    QList<qsizetype> ends;
    qsizetype start = 0;
    qsizetype end = line.size();
    for (const QString &d : display) {
        check(QStringView(line).sliced(start, qMin(d.size(), end - start)) == d);
        starts.append(start);
        ends.append(end);
        start += d.size();
        while (start < end && line.at(start).isSpace())
            ++start;
        while (end > start && line.at(end - 1).isSpace())
            --end;
    }
    const qsizetype count = display.size();
    QList<qsizetype> sample;
    for (qsizetype j = 0; j < count; j += count <= 24 ? 1 : count / 8)
        sample.append(j);
    sample << 1 << count - 2 << count - 1;
    for (const qsizetype j : sample) {
        if (j < 0 || j >= count)
            continue;
        const QStringView piece = QStringView(line).sliced(starts[j], ends[j] - starts[j]);
        if (j == count - 1 && !cut) {
            check(display[j] == piece);
            check(piece.isEmpty() || !widerThan(metrics, piece, limit));
        } else {
            check(!piece.isEmpty() && widerThan(metrics, piece, limit));
            check(referenceBreak(metrics, piece, limit, display[j].size()) == display[j].size());
        }
    }
}

// Qt measures control, format, surrogate and unassigned characters differently depending on
// what surrounds them (a NUL is 0 wide alone and a box inside a run), so prefix widths of such
// text do not follow from the rules; those lines are only checked for the invariants.
bool measuredAlike(const QString &line)
{
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            continue;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return false;
        default:
            break;
        }
    }
    return true;
}

struct Input
{
    explicit Input(const uint8_t *data, size_t size)
        : data(data)
        , size(size)
    {
    }
    uint32_t take(int bytes)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | (pos < size ? data[pos++] : 0);
        return value;
    }
    QString rest()
    {
        const size_t chars = (size - qMin(pos, size)) / 2;
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(data + pos), qsizetype(chars));
    }
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_layout";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const int width = 40 + int(in.take(2) % 2000);
    const int height = 40 + int(in.take(2) % 1200);
    const int pixels = 1 + int(in.take(1) % 160);
    const uint32_t flags = in.take(1);
    const int firstLine = int(int8_t(in.take(1)));
    const int scrollY = int(int16_t(in.take(2)));
    static const char *const families[] = {"Arial", "Liberation Mono", "Liberation Serif"};
    QFont font(QString::fromLatin1(families[flags % 3]));
    font.setPixelSize(pixels);
    font.setItalic(flags & 8);

    auto m = std::make_unique<RvTextMapper>(width, height);
    RvStateLocker lock(m->stateLock);
    m->promptFont = font;
    m->fontMetrics = QFontMetrics(font);
    m->fgColor = QColor(255, 255, 255);
    m->bgColor = QColor(0, 0, 0);
    m->cueColor = QColor(0, 255, 0);
    m->inputLines = in.rest().split(QLatin1Char('\n'));
    m->setPromptHelper(flags & 16);
    m->layoutTimeLimitMs = 200;
    m->layoutText();

    check(m->textWidth + m->helperWidth == m->screenWidth);
    check(m->miniHeight + m->infoHeight == m->screenHeight);
    check(m->lineCount == m->displayLines.size());
    check(m->cueLines.size() >= 2 && m->cueLines.first() == 0
          && m->cueLines.last() == m->lineCount - 1);
    QList<int> marked{0};
    for (int i = 0; i < m->lineCount; ++i) {
        if (m->displayLines.at(i).contains(QLatin1Char('*')))
            marked.append(i);
    }
    marked.append(m->lineCount - 1);
    check(m->cueLines == marked);

    // Line by line against the rules, as far as the work limit let the layout go and up to
    // the first line whose widths the rules cannot predict.
    const int limit = m->textWidth - 25;
    const QFontMetrics metrics = m->fontMetrics;
    TextWrapper whole(metrics, limit);
    qsizetype at = 0;
    for (const QString &line : qAsConst(m->inputLines)) {
        if (at >= m->displayLines.size() || !measuredAlike(line))
            break;
        QStringList expected;
        whole.wrap(line, &expected);
        const qsizetype made = qMin(expected.size(), m->displayLines.size() - at);
        const bool cut = made < expected.size();
        check(!cut || m->layoutCut);
        const QStringList display = m->displayLines.mid(at, made);
        check(display == expected.mid(0, made));
        checkLine(metrics, line, limit, display, cut);
        at += made;
    }
    if (m->lineCount > 0) {
        m->applyMirror(flags & 32, flags & 64);
        m->firstLine = firstLine;
        m->scrollY = scrollY;
        m->drawFrameDirect();
        m->drawFrameCached();
        m->drawFrameCached();
    }
    return 0;
}
