// Fuzzes the script decoder and the line splitter with arbitrary file contents, and checks
// what every script read relies on: no character is lost or invented, and lines hold no line
// ends.
#include "rvlinefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The text with every line end (CR LF, lone CR, LF) turned into one LF.
QString normalisedLineEnds(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeScriptText(bytes);

    const bool utf16 =
            size >= 2
            && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    if (!utf16) {
        // Valid UTF-8 comes back byte for byte; anything else is read one character a byte.
        const QByteArray again = text.toUtf8();
        check(again == bytes || text.size() == qsizetype(size));
    }

    const QStringList lines = splitTextLines(text);
    for (const QString &line : lines)
        check(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));

    // Joining the lines gives the text back, less one line end at the very end.
    QString expected = normalisedLineEnds(text);
    if (expected.endsWith(QLatin1Char('\n')))
        expected.chop(1);
    check(lines.join(QLatin1Char('\n')) == expected);
    check(lines.isEmpty() == text.isEmpty());
    // The reader's line-by-line decoding gives the same lines.
    check(decodeScriptLines(bytes) == lines);
    return 0;
}
