/*
 * Supplies the benchmarks with repeatable made-up prose, a mapper that is already laid out and
 * drawn, the nominal pacing figures, and CPU and memory readings of the current process. The prose
 * comes from a generator with a fixed seed, so runs can be compared. The mapper is set up under
 * its state lock and handed over showing the top of the script. The pacing functions turn a speed
 * setting into a pass length and then into pixels per second.
 */
#include "benchscript.h"

#include "rvtextmapper.h"

#include <QFile>

#include <cstdint>

#include <time.h>

namespace {

// clang-format off
const char *const words[] = {
    "the", "of", "and", "to", "a", "in", "that", "is", "was", "for", "it", "with", "as", "his",
    "on", "be", "at", "by", "this", "had", "not", "are", "but", "from", "or", "have", "an",
    "they", "which", "one", "you", "were", "her", "all", "she", "there", "would", "their", "we",
    "him", "been", "has", "when", "who", "will", "more", "no", "if", "out", "so", "said",
    "what", "up", "its", "about", "into", "than", "them", "can", "only", "other", "new",
    "some", "could", "time", "these", "two", "may", "then", "do", "first", "any", "my", "now",
    "such", "like", "our", "over", "man", "me", "even", "most", "made", "after", "also",
    "did", "many", "before", "must", "through", "back", "years", "where", "much", "your",
    "way", "well", "down", "should", "because", "each", "just", "those", "people", "how",
    "too", "little", "state", "good", "very", "make", "world", "still", "own", "see", "men",
    "work", "long", "get", "here", "between", "both", "life", "being", "under", "never",
    "day", "same", "another", "know", "while", "last", "might", "us", "great", "old", "year",
    "off", "come", "since", "against", "go", "came", "right", "used", "take", "three",
    "tonight", "audience", "remarkable", "government", "community", "understanding",
    "responsibility", "extraordinary", "neighbourhood", "announcement", "opportunity",
};
// clang-format on
const char *const ends[] = {".", ".", ".", "!", "?"};

// A linear congruential generator whose state wraps modulo 2^32. The low eight bits are dropped
// because they repeat with short periods. Results run from 0 to bound - 1, and bound must not be
// zero.
struct Lcg
{
    uint32_t state = 12345u;
    uint32_t next(uint32_t bound)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

qint64 statusField(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name(field);
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The field name includes its colon, and the number after it is in kB: "VmRSS: 2048 kB"
        // gives 2097152. A missing field gives 0.
        if (line.startsWith(name)) {
            const QByteArray kb = line.mid(name.size()).trimmed().split(' ').value(0);
            return kb.toLongLong() * 1024;
        }
    }
    return 0;
}

} // namespace

namespace BenchScript {

// Each call restarts the generator, so a smaller request yields the opening paragraphs of a larger
// one. Whole paragraphs are added until the size is reached, so the result can overshoot; zero
// gives an empty list.
QStringList prose(qsizetype bytes)
{
    Lcg random;
    QStringList lines;
    qsizetype total = 0;
    const int wordCount = int(sizeof(words) / sizeof(words[0]));
    while (total < bytes) {
        QString paragraph = QStringLiteral("*");
        const uint32_t sentences = 2 + random.next(4);
        for (uint32_t s = 0; s < sentences; ++s) {
            const uint32_t length = 6 + random.next(13);
            for (uint32_t w = 0; w < length; ++w) {
                QString word = QString::fromLatin1(words[random.next(wordCount)]);
                if (w == 0)
                    word[0] = word[0].toUpper();
                paragraph += word;
                paragraph += (w + 1 == length) ? QString::fromLatin1(ends[random.next(5)])
                                               : QStringLiteral(" ");
            }
            if (s + 1 < sentences)
                paragraph += QLatin1Char(' ');
        }
        // The 2 stands for the line ends of the paragraph and of the blank line after it.
        total += paragraph.size() + 2;
        lines << paragraph << QString();
    }
    return lines;
}

QFont promptFont()
{
    QFont font(QStringLiteral("Arial"), 100);
    font.setWeight(QFont::Normal); // 50 on the settings' old scale
    return font;
}

std::unique_ptr<RvTextMapper> mapper(int width, int height, bool panel, const QStringList &lines)
{
    auto m = std::make_unique<RvTextMapper>(width, height);
    // Declared after m, so it unlocks once the returned pointer has taken over the mapper, which
    // stays at the same heap address.
    RvStateLocker lock(m->stateLock);
    m->promptFont = promptFont();
    m->fontMetrics = QFontMetrics(m->promptFont);
    m->fgColor = QColor(255, 255, 255);
    m->bgColor = QColor(0, 0, 0);
    m->cueColor = QColor(0, 255, 0);
    m->inputLines = lines;
    m->scriptName = QStringLiteral("bench.txt");
    m->setPromptHelper(panel);
    // Font, metrics, lines and panel are set before this call, and the first frame is drawn only
    // after the layout exists.
    m->layoutText();
    m->setSpeed(0);
    m->applyMirror(false, false);
    m->toTop();
    m->renderFrame();
    return m;
}

double passMilliseconds(int speed)
{
    // Up to 10, speed shortens the pass: 0 gives 2100 / 60 = 35 ms. Above 10 the pass stays at
    // about 16.68 ms.
    const int tick = speed > 10 ? 1 : (11 - speed) * 100;
    return (tick + 1000) / 60.0;
}

double nominalPixelsPerSecond(int speed)
{
    // Above 10 the step grows instead: speed 25 moves 15 pixels a pass, about 899 a second.
    const int step = speed > 10 ? speed - 10 : 1;
    return step * 1000.0 / passMilliseconds(speed);
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

qint64 peakResidentBytes()
{
    // A high-water mark does not fall when memory is freed, so it includes earlier work in the
    // same process.
    return statusField("VmHWM:");
}

qint64 residentBytes()
{
    return statusField("VmRSS:");
}

} // namespace BenchScript
