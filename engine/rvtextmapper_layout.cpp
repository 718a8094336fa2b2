#include "rvtextmapper.h"

#include "rvtextwrap.h"

#include <QElapsedTimer>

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

    QElapsedTimer work;
    work.start();
    displayLines.clear();
    cueLines.clear();
    cueLines.append(0);
    for (const QString &line : qAsConst(inputLines)) {
        // Checked before each script line only: a line begun is always finished.
        if (work.elapsed() > layoutTimeLimitMs)
            break;
        const qsizetype first = displayLines.size();
        wrapScriptLine(fontMetrics, line, wrapLimit, &displayLines);
        for (qsizetype i = first; i < displayLines.size(); ++i) {
            if (displayLines.at(i).contains(QLatin1Char('*')))
                cueLines.append(int(i));
        }
    }
    lineCount = int(displayLines.size());
    cueLines.append(lineCount - 1);
}
