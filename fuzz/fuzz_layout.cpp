// Fuzzes the script layout with random text, prompting areas and font sizes, and a short work
// limit: the display lines must be those of the line-breaking rules applied one length at a
// time (the layout finds the same breaks faster), the cue lines must list exactly the lines
// with a mark, and frames drawn at any position must stay inside their images.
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

// The rules as stated: the fitting length is one less than the first length, counting up
// from 0, whose prefix is at least as wide as the limit.
void referenceWrap(const QFontMetrics &metrics, const QString &line, int limit, QStringList *out)
{
    QString piece = line;
    while (!piece.isEmpty() && textAdvance(metrics, piece) > limit) {
        qsizetype first = 0;
        while (textAdvance(metrics, QStringView(piece).first(first)) < limit)
            ++first;
        const qsizetype n = first == 0 ? 0 : first - 1;
        qsizetype k = n;
        for (qsizetype i = n; i >= 1; --i) {
            if (isBreakChar(piece.at(i))) {
                k = i;
                break;
            }
        }
        if (n == 0)
            k = 1;
        out->append(piece.left(k));
        piece = piece.mid(k).trimmed();
    }
    out->append(piece);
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
    qsizetype at = 0;
    for (const QString &line : qAsConst(m->inputLines)) {
        if (at >= m->displayLines.size() || !measuredAlike(line))
            break;
        QStringList expected;
        referenceWrap(m->fontMetrics, line, limit, &expected);
        check(m->displayLines.mid(at, expected.size()) == expected);
        at += expected.size();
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
