#include "rvviewer.h"

#include "rvimagebutton.h"
#include "rvsettings.h"
#include "rvtextmapper.h"

#include <QFontInfo>

// The appearance setters write the settings store at once and hand the value to the text-layout
// object. Mirroring and colours show in the next frame; a font at the next script load.

namespace {

// The store keeps font weights on the old 0-99 scale (50 normal, 75 bold).
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
int legacyWeightOf(const QFont &font)
{
    return font.legacyWeight();
}

void setLegacyWeightOf(QFont *font, int weight)
{
    font->setLegacyWeight(weight);
}
QT_WARNING_POP

void writeColor(const QColor &color, const char *r, const char *g, const char *b)
{
    if (!color.isValid())
        return;
    RvSettings settings;
    settings.write(r, color.red());
    settings.write(g, color.green());
    settings.write(b, color.blue());
}

} // namespace

QFont RvViewer::storedPromptFont()
{
    const RvSettings settings;
    QFont font;
    font.setFamily(settings.readString(RvSettings::FontName));
    font.setPointSize(settings.readInt(RvSettings::FontSize));
    setLegacyWeightOf(&font, settings.readInt(RvSettings::FontWeight));
    font.setItalic(settings.readBool(RvSettings::FontItalic));
    // The bold flag decides the weight; the stored weight never takes effect.
    setLegacyWeightOf(&font, settings.readBool(RvSettings::FontBold) ? 75 : 50);
    font.setUnderline(settings.readBool(RvSettings::FontUnderline));
    font.setStrikeOut(settings.readBool(RvSettings::FontStrikeOut));
    return font;
}

void RvViewer::setMirror(bool h, bool v)
{
    {
        // The flags hold what the store gives back.
        RvSettings settings;
        settings.write(RvSettings::HorizontalMirror, h);
        hMirror = settings.readBool(RvSettings::HorizontalMirror);
        settings.write(RvSettings::VerticalMirror, v);
        vMirror = settings.readBool(RvSettings::VerticalMirror);
    }
    RvStateLocker lock(mapper->stateLock);
    mapper->applyMirror(hMirror, vMirror);
    mapper->renderFrame();
}

void RvViewer::setFontFace(const QFont &font)
{
    {
        RvSettings settings;
        // A font sized in pixels has no point size of its own; store what it amounts to.
        const int pointSize = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
        const int weight = legacyWeightOf(font);
        settings.write(RvSettings::FontName, font.family());
        settings.write(RvSettings::FontSize, pointSize);
        settings.write(RvSettings::FontWeight, weight);
        settings.write(RvSettings::FontItalic, font.italic());
        settings.write(RvSettings::FontBold, isBoldWeight(weight));
        settings.write(RvSettings::FontUnderline, font.underline());
        settings.write(RvSettings::FontStrikeOut, font.strikeOut());
    }
    const QFont stored = storedPromptFont();
    RvStateLocker lock(mapper->stateLock);
    mapper->promptFont = stored;
    mapper->fontMetrics = QFontMetrics(stored);
}

void RvViewer::setFontColor(const QColor &color)
{
    writeColor(color, RvSettings::FGColorR, RvSettings::FGColorG, RvSettings::FGColorB);
    RvStateLocker lock(mapper->stateLock);
    mapper->fgColor = color;
    mapper->renderFrame();
}

void RvViewer::setBGColor(const QColor &color)
{
    writeColor(color, RvSettings::BGColorR, RvSettings::BGColorG, RvSettings::BGColorB);
    for (RvImageButton *button : qAsConst(buttons))
        button->setBackgroundColor(color);
    RvStateLocker lock(mapper->stateLock);
    mapper->bgColor = color;
    mapper->renderFrame();
}

void RvViewer::setCueColor(const QColor &color)
{
    writeColor(color, RvSettings::CueColorR, RvSettings::CueColorG, RvSettings::CueColorB);
    RvStateLocker lock(mapper->stateLock);
    mapper->cueColor = color;
    mapper->renderFrame();
}
