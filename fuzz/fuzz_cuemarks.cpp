// Fuzzes the editor's cue-mark commands with arbitrary text: adding marks only ever inserts
// marks, and removing them leaves none.
#include "rvcuemarks.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// Each time the text is put back the text area drops a carriage return that ends a line, so
// a run of them before a line feed shrinks by one per put-back: compare texts once settled.
QString settledFully(QString text)
{
    for (;;) {
        const QString again = withoutCueMarks(text);
        if (again == text)
            return text;
        text = again;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Two bytes a character, so that line ends, tabs and marks come up often and any UTF-16
    // unit (lone surrogates included) can too.
    const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QString marked = withCueMarks(text);
    const QString unmarked = withoutCueMarks(text);
    if (unmarked.contains(QLatin1Char('*')))
        std::abort();
    // Whatever Add inserted comes out again with Remove, and nothing else changed.
    if (settledFully(marked) != settledFully(unmarked))
        std::abort();
    return 0;
}
