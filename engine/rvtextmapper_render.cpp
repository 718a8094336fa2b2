#include "rvtextmapper.h"

#include "rvframetext.h"

void RvTextMapper::renderFrame()
{
    drawFrameCached();
    announceFrame();
}

void RvTextMapper::clearFrame()
{
    if (lineCount == 0)
        return;
    if (pagePainter.isActive())
        pagePainter.fillRect(QRect(-1, -1, textWidth + 2, textHeight + 2), bgColor);
    if (promptHelper) {
        const QColor background = bgColor.darker(200);
        if (miniPainter.isActive())
            miniPainter.fillRect(QRect(-1, -1, textWidth + 2, textHeight + 2), background);
        if (infoPainter.isActive())
            infoPainter.fillRect(QRect(-1, -1, infoWidth + 2, infoHeight + 2), background);
    }
}

void RvTextMapper::drawFrameDirect()
{
    drawFrame(nullptr);
}

void RvTextMapper::drawFrameCached()
{
    drawFrame(&lineCache);
}

void RvTextMapper::drawFrame(RvLineCache *cache)
{
    if (lineCount == 0 || !pagePainter.isActive())
        return;

    const bool mini = promptHelper && miniPainter.isActive();
    const bool info = promptHelper && infoPainter.isActive();
    const QColor miniFg = fgColor.darker(200);
    const QColor miniBg = bgColor.darker(200);
    const QColor miniCue = cueColor.darker(200);
    const QRect pageArea(-1, -1, textWidth + 2, textHeight + 2);

    // With line images the fill leaves out what they cover (RvLineCache::end).
    if (!cache)
        pagePainter.fillRect(pageArea, bgColor);
    if (mini)
        miniPainter.fillRect(pageArea, miniBg);
    if (info)
        infoPainter.fillRect(QRect(-1, -1, infoWidth + 2, infoHeight + 2), miniBg);

    pagePainter.setPen(fgColor);
    if (mini)
        miniPainter.setPen(miniFg);
    if (info)
        infoPainter.setPen(miniFg);

    const PageLines page = pageLines();
    if (cache)
        cache->begin(&pagePainter, pageArea, bgColor);
    qint64 y = page.baseline;
    for (qint64 k = page.first; k < page.end; ++k, y += lineHeight) {
        const QString &line = displayLines.at(k);
        if (cache)
            cache->drawLine(int(k), line, 25, int(y));
        else
            pagePainter.drawText(25, int(y), line);
        if (mini)
            miniPainter.drawText(25, int(y), line);
    }
    if (cache) {
        cache->end();
        // The lines about to scroll in, either way, drawn while the worker waits.
        for (const qint64 k : {page.first - 2, page.first - 1, page.end, page.end + 1}) {
            if (k >= 0 && k < lineCount)
                cache->prefetch(int(k), displayLines.at(k));
        }
    }

    // The progress marker follows the reading line's place in the script.
    pagePainter.setBrush(cueColor);
    const double position =
            (double(readingY - scrollY) / lineHeight + firstLine) * screenHeight / lineCount;
    const int markerY = int(qBound(-1.0e9, position, 1.0e9));
    pagePainter.drawRect(textWidth - 10, markerY, 10, 10);
    const QRect arrowBox(0, readingY, 50, 50);
    pagePainter.drawPie(arrowBox, 2520, 720);

    if (mini) {
        miniPainter.setBrush(miniCue);
        miniPainter.drawPie(arrowBox, 2520, 720);
    }
    if (info) {
        infoPainter.drawText(10, infoHeight - 10, scriptName);
        infoPainter.drawText(10, 150,
                             clockStarted ? elapsedText(clock.elapsed()) : QStringLiteral("00:00"));
        infoPainter.drawText(10, 50, speedText(step, tick));
        infoPainter.setBrush(miniCue);
        if (step < 0)
            infoPainter.drawPie(QRect(25, 75, 50, 50), 1080, 720);
        else if (step > 0)
            infoPainter.drawPie(QRect(25, 50, 50, 50), 3960, 720);
        else
            infoPainter.drawEllipse(QRect(37, 75, 25, 25));
    }
}

RvTextMapper::PageLines RvTextMapper::pageLines() const
{
    // Display lines from firstLine down to the first one wholly below the bottom edge. Blank
    // lines above the script and lines far above the top edge are skipped, not drawn.
    qint64 k = firstLine;
    qint64 y = scrollY;
    if (k < 0) {
        y += -k * lineHeight;
        k = 0;
    }
    const qint64 topMargin = -2 * qint64(lineHeight);
    if (y < topMargin && lineHeight > 0) {
        const qint64 skip = (topMargin - y) / lineHeight;
        k += skip;
        y += skip * lineHeight;
    }
    PageLines page{k, k, y};
    while (page.end < lineCount && y - lineHeight < screenHeight) {
        ++page.end;
        y += lineHeight;
    }
    return page;
}

void RvTextMapper::applyMirror(bool h, bool v)
{
    // Pixels are areas here, so a flip that sends pixel x to pixel w - 1 - x turns about w:
    // the offsets are one more than the pixel formulas (x to textWidth - x when mirrored
    // horizontally only, to textWidth - 1 - x both ways; y to textHeight - 1 - y).
    QTransform transform;
    if (h && v)
        transform = QTransform(-1, 0, 0, -1, textWidth, textHeight);
    else if (h)
        transform = QTransform(-1, 0, 0, 1, textWidth + 1, 0);
    else if (v)
        transform = QTransform(1, 0, 0, -1, 0, textHeight);
    if (pagePainter.isActive())
        pagePainter.setWorldTransform(transform);
    vMirror = v;
}
