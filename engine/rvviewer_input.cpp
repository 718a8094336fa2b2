#include "rvviewer.h"

#include "rvtextmapper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtMath>
#include <QWheelEvent>

// Every action makes its changes to the text-layout object under one hold of its lock, so the
// worker never runs a pass in the middle of one. showControls, donePrompting and setMirror
// take the lock themselves (ending prompting waits for the worker, which may itself be
// waiting for it), so they are called without it.

namespace {

// Width of the strip along the reading-line side where a press moves the reading line.
constexpr int ReadingMargin = 25;

} // namespace

void RvViewer::toggleRunning()
{
    RvStateLocker lock(mapper->stateLock);
    mapper->running = !mapper->running;
    if (mapper->running)
        mapper->startRunning();
}

void RvViewer::jump(RvTextMapper::Jump which)
{
    mapper->drawAheadOf(which);
    RvStateLocker lock(mapper->stateLock);
    if (which == RvTextMapper::Jump::PreviousCue)
        mapper->prevCue();
    else if (which == RvTextMapper::Jump::NextCue)
        mapper->nextCue();
    else if (which == RvTextMapper::Jump::Top)
        mapper->toTop();
    else
        mapper->toBottom();
}

void RvViewer::keyPressEvent(QKeyEvent *event)
{
    // Only Control matters; Shift, Alt and Meta are ignored.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);

    switch (event->key()) {
    case Qt::Key_Escape:
        if (ctrl)
            break;
        if (controlsShown)
            donePrompting();
        else
            showControls(true);
        break;
    case Qt::Key_Space:
        if (ctrl)
            break;
        showControls(false);
        toggleRunning();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            setMirror(hMirror, !vMirror);
            break;
        }
        showControls(false);
        {
            RvStateLocker lock(mapper->stateLock);
            if (event->key() == Qt::Key_Up)
                mapper->slower();
            else
                mapper->faster();
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (ctrl)
            break;
        showControls(false);
        {
            RvStateLocker lock(mapper->stateLock);
            if (event->key() == Qt::Key_PageDown)
                mapper->slower();
            else
                mapper->faster();
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (ctrl) {
            setMirror(!hMirror, vMirror);
            break;
        }
        showControls(false);
        jump(event->key() == Qt::Key_Left ? RvTextMapper::Jump::PreviousCue
                                          : RvTextMapper::Jump::NextCue);
        break;
    case Qt::Key_Minus:
        if (!ctrl)
            break;
        showControls(false);
        {
            RvStateLocker lock(mapper->stateLock);
            mapper->lineBack();
        }
        break;
    case Qt::Key_Equal:
        if (!ctrl)
            break;
        showControls(false);
        {
            RvStateLocker lock(mapper->stateLock);
            mapper->lineForward();
        }
        break;
    case Qt::Key_S:
        if (!ctrl)
            break;
        showControls(false);
        mapper->drawAheadOf(RvTextMapper::Jump::Top);
        {
            // Restart from the top, one notch up from a full stop.
            RvStateLocker lock(mapper->stateLock);
            mapper->toTop();
            mapper->step = 0;
            mapper->tick = 0;
            mapper->faster();
        }
        break;
    case Qt::Key_L:
        if (!ctrl)
            break;
        {
            RvStateLocker lock(mapper->stateLock);
            mapper->looping = !mapper->looping;
        }
        break;
    default:
        break;
    }
}

void RvViewer::wheelEvent(QWheelEvent *event)
{
    showControls(false);
    // One notch per event, whatever its size; a sideways wheel counts as well.
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    RvStateLocker lock(mapper->stateLock);
    if (delta > 0)
        mapper->slower();
    else if (delta < 0)
        mapper->faster();
    event->accept();
}

void RvViewer::mousePressEvent(QMouseEvent *event)
{
    showControls(false);

    const int x = qFloor(event->position().x());
    const int y = qFloor(event->position().y());
    // The margin lies on the side of the cue arrow: the left edge, or the right edge when the
    // text is mirrored left to right.
    const bool inMargin = hMirror ? x > viewWidth - ReadingMargin : x < ReadingMargin;
    if (inMargin) {
        RvStateLocker lock(mapper->stateLock);
        mapper->setReadingLine(y);
        mapper->renderFrame();
        return;
    }

    switch (event->button()) {
    case Qt::LeftButton:
        jump(RvTextMapper::Jump::PreviousCue);
        break;
    case Qt::RightButton:
        jump(RvTextMapper::Jump::NextCue);
        break;
    case Qt::MiddleButton:
        toggleRunning();
        break;
    default:
        break;
    }
}
