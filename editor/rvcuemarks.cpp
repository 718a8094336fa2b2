#include "rvcuemarks.h"

#include "rvscriptarea.h"

#include <iterator>

namespace {

struct Step
{
    const char16_t *search;
    const char16_t *replacement;
};

// Order matters: each step sees what the previous ones inserted, and the last one joins a
// mark put in front of an existing one.
const Step addSteps[] = {
    { u". ", u". *" },         { u"! ", u"! *" },         { u"? ", u"? *" },
    { u"\n\n", u"\n\n*" },     { u".\n", u".\n*" },       { u"!\n", u"!\n*" },
    { u"?\n", u"?\n*" },       { u".\t", u".\t*" },       { u"!\t", u"!\t*" },
    { u"?\t", u"?\t*" },       { u"\r\n\r\n", u"\r\n\r\n*" }, { u"\r\r", u"\r\r*" },
    { u".\r", u".\r*" },       { u"!\r", u"!\r*" },       { u"?\r", u"?\r*" },
    { u"**", u"*" },
};

} // namespace

QString withCueMarks(const QString &text)
{
    // Each step works on the text as the text area would hand it back after the previous
    // one, so the result is the same as putting the text back after every step.
    QString result = text;
    for (const Step &step : addSteps) {
        result.replace(QString::fromUtf16(step.search), QString::fromUtf16(step.replacement));
        result = RvScriptArea::settled(result);
    }
    return result;
}

QString withoutCueMarks(const QString &text)
{
    return RvScriptArea::settled(QString(text).remove(u'*'));
}
