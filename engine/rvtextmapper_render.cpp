#include "rvtextmapper.h"

#include "rvframetext.h"

#include <tuple>

void RvTextMapper::renderFrame()
{
    drawFrameCached();
    announceFrame();
}

void RvTextMapper::renderPausedFrame()
{
    // Only what moved on since the last frame is drawn again: the clock, once a second.
    drawFrame(&lineCache, true);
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
    forgetDrawn();
}

RvTextMapper::FrameChanges RvTextMapper::takeChanges()
{
    const FrameChanges changes = m_changes;
    m_changes = FrameChanges();
    return changes;
}

void RvTextMapper::forgetDrawn()
{
    m_drawnPage = PageState();
    m_drawnInfo = InfoState();
    m_changes = {pageImage.rect(), miniImage.rect(), infoImage.rect()};
}

void RvTextMapper::drawFrameDirect()
{
    drawFrame(nullptr);
    forgetDrawn();
}

void RvTextMapper::drawFrameCached()
{
    drawFrame(&lineCache);
}

bool RvTextMapper::PageState::operator==(const PageState &o) const
{
    return valid == o.valid && lines == o.lines && image == o.image && mini == o.mini
           && transform == o.transform && fg == o.fg && bg == o.bg && cue == o.cue
           && std::tie(firstLine, scrollY, readingY, lineCount, lineHeight, textWidth, textHeight,
                       screenHeight, panel)
                      == std::tie(o.firstLine, o.scrollY, o.readingY, o.lineCount, o.lineHeight,
                                  o.textWidth, o.textHeight, o.screenHeight, o.panel);
}

bool RvTextMapper::InfoState::operator==(const InfoState &o) const
{
    return valid == o.valid && image == o.image && name == o.name && elapsed == o.elapsed
           && speed == o.speed && direction == o.direction && fg == o.fg && bg == o.bg
           && cue == o.cue;
}

void RvTextMapper::drawFrame(RvLineCache *cache, bool keepUnchanged)
{
    if (lineCount == 0 || !pagePainter.isActive())
        return;

    const bool mini = promptHelper && miniPainter.isActive();
    const bool info = promptHelper && infoPainter.isActive();

    // Everything the page and the miniature are drawn from.
    PageState page;
    page.valid = true;
    page.lines = qintptr(displayLines.constData());
    page.image = pageImage.cacheKey();
    page.mini = mini ? miniImage.cacheKey() : 0;
    page.transform = pagePainter.worldTransform();
    page.fg = fgColor.rgba();
    page.bg = bgColor.rgba();
    page.cue = cueColor.rgba();
    page.firstLine = firstLine;
    page.scrollY = scrollY;
    page.readingY = readingY;
    page.lineCount = lineCount;
    page.lineHeight = lineHeight;
    page.textWidth = textWidth;
    page.textHeight = textHeight;
    page.screenHeight = screenHeight;
    page.panel = mini;
    if (!keepUnchanged || page != m_drawnPage) {
        drawPage(cache, mini);
        m_drawnPage = page;
        m_changes.page = pageImage.rect();
        if (mini)
            m_changes.mini = miniImage.rect();
    }

    if (!info)
        return;
    InfoState texts;
    texts.valid = true;
    texts.image = infoImage.cacheKey();
    texts.name = scriptName;
    texts.elapsed = clockStarted ? elapsedText(clock.elapsed()) : QStringLiteral("00:00");
    texts.speed = speedText(step, tick);
    texts.direction = step < 0 ? -1 : (step > 0 ? 1 : 0);
    texts.fg = fgColor.rgba();
    texts.bg = bgColor.rgba();
    texts.cue = cueColor.rgba();
    if (cache && texts == m_drawnInfo)
        return; // the information image is as it was
    InfoState clockOnly = m_drawnInfo;
    clockOnly.elapsed = texts.elapsed;
    drawInfo(texts.elapsed);
    if (texts == clockOnly) {
        // Only the elapsed time changed: only its row need reach the screen.
        const QFontMetrics metrics = infoPainter.fontMetrics();
        m_changes.info |= QRect(0, 150 - metrics.ascent() - 2, infoWidth,
                                metrics.ascent() + metrics.descent() + 4);
    } else {
        m_changes.info = infoImage.rect();
    }
    m_drawnInfo = texts;
}

void RvTextMapper::drawPage(RvLineCache *cache, bool mini)
{
    const QColor miniFg = fgColor.darker(200);
    const QColor miniBg = bgColor.darker(200);
    const QColor miniCue = cueColor.darker(200);
    const QRect pageArea(-1, -1, textWidth + 2, textHeight + 2);

    // With line images the fill leaves out what they cover (RvLineCache::end).
    if (!cache)
        pagePainter.fillRect(pageArea, bgColor);
    if (mini)
        miniPainter.fillRect(pageArea, miniBg);

    pagePainter.setPen(fgColor);
    if (mini)
        miniPainter.setPen(miniFg);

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
}

void RvTextMapper::drawInfo(const QString &elapsed)
{
    const QColor miniFg = fgColor.darker(200);
    const QColor miniBg = bgColor.darker(200);
    infoPainter.fillRect(QRect(-1, -1, infoWidth + 2, infoHeight + 2), miniBg);
    infoPainter.setPen(miniFg);
    infoPainter.drawText(10, infoHeight - 10, scriptName);
    infoPainter.drawText(10, 150, elapsed);
    infoPainter.drawText(10, 50, speedText(step, tick));
    infoPainter.setBrush(cueColor.darker(200));
    if (step < 0)
        infoPainter.drawPie(QRect(25, 75, 50, 50), 1080, 720);
    else if (step > 0)
        infoPainter.drawPie(QRect(25, 50, 50, 50), 3960, 720);
    else
        infoPainter.drawEllipse(QRect(37, 75, 25, 25));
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
