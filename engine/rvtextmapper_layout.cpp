#include "rvtextmapper.h"

#include "rvtextwrap.h"

namespace {

// Sizes the image and binds its painter to it; an image with a zero side stays empty and its
// painter inactive, so the render leaves it alone.
void bindPainter(QPainter *painter, QImage *image, int width, int height)
{
    if (painter->isActive())
        painter->end();
    if (width > 0 && height > 0)
        *image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    else
        *image = QImage();
    if (!image->isNull())
        painter->begin(image);
}

} // namespace

void RvTextMapper::layoutText()
{
    running = false;
    clockStarted = false;

    helperWidth = promptHelper ? int(screenWidth * 0.15) : 0;
    textWidth = screenWidth - helperWidth;
    textHeight = screenHeight;
    const double ratio = (promptHelper && textWidth > 0) ? double(helperWidth) / textWidth : 0.0;
    miniHeight = int(screenHeight * ratio);
    infoWidth = helperWidth;
    infoHeight = screenHeight - miniHeight;
    const int wrapLimit = textWidth - 25;

    bindPainter(&pagePainter, &pageImage, screenWidth, screenHeight);
    if (pagePainter.isActive())
        pagePainter.setFont(promptFont);

    bindPainter(&miniPainter, &miniImage, helperWidth, miniHeight);
    if (miniPainter.isActive()) {
        miniPainter.setFont(promptFont);
        miniPainter.resetTransform();
        miniPainter.scale(ratio, ratio);
    }

    bindPainter(&infoPainter, &infoImage, infoWidth, infoHeight);
    if (infoPainter.isActive()) {
        QFont infoFont(QStringLiteral("Helvetica"));
        infoFont.setPointSize(qMax(1, infoWidth / 10));
        infoFont.setWeight(QFont::Bold); // weight 75 on the old scale
        infoFont.setItalic(false);
        infoPainter.setFont(infoFont);
    }

    lineHeight = fontMetrics.height();

    WrapWorkLimit work;
    work.milliseconds = layoutTimeLimitMs;
    work.clock.start();
    displayLines.clear();
    cueLines.clear();
    layoutCut = false;
    // Sized once, from a guess of the display lines the script will give.
    qsizetype characters = 0;
    for (const QString &line : qAsConst(inputLines))
        characters += line.size();
    const int perLine = qMax(1, wrapLimit / qMax(1, fontMetrics.averageCharWidth()));
    displayLines.reserve(inputLines.size() + characters / perLine);
    cueLines.append(0);
    TextWrapper wrapper(fontMetrics, wrapLimit);
    for (const QString &line : qAsConst(inputLines)) {
        const qsizetype first = displayLines.size();
        // The limit is looked at before each display line: a long line is cut too.
        const bool whole = wrapper.wrap(line, &displayLines, work);
        for (qsizetype i = first; i < displayLines.size(); ++i) {
            if (displayLines.at(i).contains(QLatin1Char('*')))
                cueLines.append(int(i));
        }
        if (!whole) {
            layoutCut = true;
            break;
        }
    }
    lineCount = int(displayLines.size());
    cueLines.append(lineCount - 1);
}
