/*
 * Filters the text in a single pass, looking one character ahead.
 */
#include "rvlineends.h"

QString withoutLineEndReturns(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Only the last of several returns goes: "a\r\r\n" becomes "a\r\n".
        if (c == u'\r' && (i + 1 == size || text.at(i + 1) == u'\n'))
            continue;
        out.append(c);
    }
    return out;
}
