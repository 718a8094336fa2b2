#include "rvtextmapper.h"

#include <algorithm>
#include <chrono>

void RvTextMapper::setSpeed(int speed)
{
    if (speed > 10) {
        step = 10 - speed;
        tick = 1;
    } else {
        step = -1;
        tick = (11 - speed) * 100;
    }
}

void RvTextMapper::startRunning()
{
    if (!clockStarted) {
        clock.restart();
        clockStarted = true;
    }
    running = true;
}

void RvTextMapper::pause()
{
    running = false;
}

void RvTextMapper::faster()
{
    if (step > 1) {
        --step;
    } else if (step == 1) {
        tick += 100;
        if (tick >= 1100)
            step = 0;
    } else {
        tick -= 100;
        if (tick <= 1) {
            tick = 1;
            if (step > -15)
                --step;
        }
        if (step == 0)
            step = -1;
    }
    if (step != 0)
        startRunning();
    else
        running = false;
}

void RvTextMapper::slower()
{
    if (step < -1) {
        ++step;
    } else if (step == -1) {
        tick += 100;
        if (tick >= 1100)
            step = 0;
    } else {
        tick -= 100;
        if (tick <= 1) {
            tick = 1;
            if (step < 15)
                ++step;
        }
        if (step == 0)
            step = 1;
    }
    if (step != 0)
        startRunning();
    else
        running = false;
}

bool RvTextMapper::atTop() const
{
    if (lineHeight <= 0)
        return false; // nothing laid out yet
    return (readingY - scrollY) / lineHeight + firstLine + 1 < 0;
}

bool RvTextMapper::atBottom() const
{
    if (lineHeight <= 0)
        return false;
    return (readingY - scrollY) / lineHeight + firstLine >= lineCount - 1;
}

void RvTextMapper::setReadingLine(int y)
{
    readingY = vMirror ? screenHeight - y - 25 : y - 25;
}

void RvTextMapper::lineBack()
{
    if (scrollY > readingY)
        announceDone();
    else if (firstLine > 0)
        --firstLine;
    else
        scrollY += lineHeight;
    running = false;
    renderFrame();
}

void RvTextMapper::lineForward()
{
    // 64 bits: a script of millions of lines would overflow the product.
    if (qint64(scrollY) < qint64(readingY) - qint64(lineHeight) * (qint64(lineCount) - firstLine))
        announceDone();
    else if (scrollY > 0)
        scrollY -= lineHeight;
    else if (firstLine < lineCount - 1)
        ++firstLine;
    running = false;
    renderFrame();
}

void RvTextMapper::place(Jump which)
{
    scrollY = which == Jump::Top || which == Jump::Bottom ? lineHeight : 0;
    const int above = readingY / lineHeight + 1;
    switch (which) {
    case Jump::PreviousCue:
        for (qsizetype i = cueLines.size() - 1; i >= 0; --i) {
            const int target = cueLines.at(i) - above;
            if (target < firstLine) {
                firstLine = target;
                break;
            }
        }
        break;
    case Jump::NextCue:
        for (const int cue : qAsConst(cueLines)) {
            const int target = cue - above;
            if (target > firstLine) {
                firstLine = target;
                break;
            }
        }
        break;
    case Jump::Top:
        firstLine = -(readingY / lineHeight);
        break;
    case Jump::Bottom:
        firstLine = lineCount - readingY / lineHeight - 1;
        break;
    }
}

void RvTextMapper::jump(Jump which)
{
    if (lineHeight > 0)
        place(which);
    renderFrame();
}

void RvTextMapper::drawAheadOf(Jump which)
{
    QList<std::shared_future<RvLineImage>> builds;
    {
        RvStateLocker locker(stateLock);
        if (lineHeight <= 0 || lineCount == 0)
            return;
        // Try the place out, send its lines off and put everything back.
        const int firstBefore = firstLine, scrollBefore = scrollY;
        place(which);
        const PageLines page = pageLines();
        for (qint64 k = page.first; k < page.end; ++k)
            lineCache.prefetch(int(k), displayLines.at(k));
        firstLine = firstBefore;
        scrollY = scrollBefore;
        builds = lineCache.inFlight();
    }
    for (const auto &build : qAsConst(builds))
        build.wait();
}

void RvTextMapper::prevCue()
{
    jump(Jump::PreviousCue);
}

void RvTextMapper::nextCue()
{
    jump(Jump::NextCue);
}

void RvTextMapper::toTop()
{
    jump(Jump::Top);
}

void RvTextMapper::toBottom()
{
    jump(Jump::Bottom);
}

void RvTextMapper::run()
{
    runLoop();
    // Through this lock stopWorker() sees the loop's last steps before it goes on (thread
    // checkers cannot see that inside QThread::wait()).
    std::lock_guard<std::mutex> locker(m_wakeLock);
}

void RvTextMapper::runLoop()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point passStart = Clock::now();
    for (;;) {
        if (stopRequested)
            return;

        // Each pass lasts (tick + 1000) / 60 ms from the start of the previous one, so the
        // render's own time does not slow the text; the lock is free while waiting.
        int passTick;
        {
            RvStateLocker locker(stateLock);
            passTick = qMax(0, tick);
        }
        const auto length = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double, std::milli>((passTick + 1000) / 60.0));
        const Clock::time_point deadline = passStart + length;
        waitForPass(deadline);
        // A pass that ran late by more than a whole pass starts afresh instead of hurrying.
        const Clock::time_point now = Clock::now();
        passStart = now - deadline > length ? now : deadline;

        // Input, steps and screen copies waiting on the GUI thread go before the next pass,
        // also when a late render leaves no wait between passes: the lock serves in turn.
        RvStateLocker locker(stateLock);
        if (stopRequested)
            return;
        runPass();
    }
}

void RvTextMapper::runPass()
{
    if (!running) {
        // Paused frames too, so the elapsed time keeps counting on screen.
        renderPausedFrame();
        return;
    }

    // Recycle at most one display line; every line keeps its baseline.
    if (scrollY < -lineHeight && firstLine < lineCount - 1) {
        scrollY += lineHeight;
        ++firstLine;
    }
    if (scrollY > lineHeight && firstLine > 0) {
        scrollY -= lineHeight;
        --firstLine;
    }

    renderFrame();

    if (atTop() && step > 0) {
        if (looping) {
            toBottom();
        } else {
            toTop();
            announceDone();
            running = false;
        }
    } else if (atBottom() && step < 0) {
        if (looping) {
            toTop();
        } else {
            toBottom();
            announceDone();
            running = false;
        }
    } else {
        scrollY += step;
    }
}
