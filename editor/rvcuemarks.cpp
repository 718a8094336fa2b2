#include "rvcuemarks.h"

#include "rvlineends.h"

namespace {

struct Step
{
    const char16_t *search;
    const char16_t *replacement;
};

// Order matters: each step sees what the previous ones inserted, and the last one joins a
// mark put in front of an existing one.
const Step addSteps[] = {
        {u". ", u". *"},
        {u"! ", u"! *"},
        {u"? ", u"? *"},
        {u"\n\n", u"\n\n*"},
        {u".\n", u".\n*"},
        {u"!\n", u"!\n*"},
        {u"?\n", u"?\n*"},
        {u".\t", u".\t*"},
        {u"!\t", u"!\t*"},
        {u"?\t", u"?\t*"},
        {u"\r\n\r\n", u"\r\n\r\n*"},
        {u"\r\r", u"\r\r*"},
        {u".\r", u".\r*"},
        {u"!\r", u"!\r*"},
        {u"?\r", u"?\r*"},
        {u"**", u"*"},
};

// Every occurrence, left to right, without overlaps; what is inserted is not searched again.
// Builds the result in one pass: a script can be megabytes long with a mark per sentence.
QString replaced(const QString &text, QStringView search, QStringView replacement)
{
    qsizetype at = text.indexOf(search);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    const QStringView view(text);
    do {
        out.append(view.mid(start, at - start));
        out.append(replacement);
        start = at + search.size();
        at = text.indexOf(search, start);
    } while (at >= 0);
    out.append(view.mid(start));
    return out;
}

} // namespace

QString withCueMarks(const QString &text)
{
    // Each step works on the text as the text area would hand it back after the previous
    // one, so the result is the same as putting the text back after every step.
    QString result = text;
    for (const Step &step : addSteps) {
        result = replaced(result, QStringView(step.search), QStringView(step.replacement));
        if (result.contains(u'\r'))
            result = withoutLineEndReturns(result);
    }
    return result;
}

QString withoutCueMarks(const QString &text)
{
    return withoutLineEndReturns(QString(text).remove(u'*'));
}
