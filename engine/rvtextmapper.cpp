#include "rvtextmapper.h"

#include "rvtextmapperworker.h"

#include <QHideEvent>
#include <QMetaObject>

RvTextMapper::RvTextMapper(int width, int height)
    : QWidget(nullptr)
    , fontMetrics(promptFont)
    , screenWidth(width)
    , screenHeight(height)
    , scrollY(height / 2)
    , readingY(height / 2 - 25)
    , m_worker(new RvTextMapperWorker(this))
{
    clock.start();
}

RvTextMapper::~RvTextMapper()
{
    stopWorker();
    // End painting before the images go.
    for (QPainter *painter : {&pagePainter, &miniPainter, &infoPainter}) {
        if (painter->isActive())
            painter->end();
    }
}

void RvTextMapper::setPromptHelper(bool on)
{
    promptHelper = on;
}

bool RvTextMapper::isWorkerRunning() const
{
    return m_worker->isRunning();
}

void RvTextMapper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_worker->isRunning()) {
        stopRequested = false;
        m_worker->start(QThread::NormalPriority);
    }
}

void RvTextMapper::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system (this window minimized): prompting goes
    // on in the view in front of it, so the text keeps moving. Only hiding the object stops it.
    if (event->spontaneous())
        return;
    stopWorker();
}

void RvTextMapper::stopWorker()
{
    // Waiting for itself would never end; the GUI thread owns the worker.
    Q_ASSERT(QThread::currentThread() == thread());
    {
        std::lock_guard<std::mutex> locker(m_wakeLock);
        stopRequested = true;
    }
    m_wake.notify_all();
    m_worker->wait();
    std::lock_guard<std::mutex> locker(m_wakeLock);
}

void RvTextMapper::waitForPass(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> locker(m_wakeLock);
    m_wake.wait_until(locker, deadline, [this] { return stopRequested.load(); });
}

void RvTextMapper::announceFrame()
{
    // One delivery at a time: later frames merge into the pending one, which shows the latest.
    if (!m_framePending.exchange(true))
        QMetaObject::invokeMethod(this, &RvTextMapper::deliverFrame, Qt::QueuedConnection);
}

void RvTextMapper::deliverFrame()
{
    m_framePending = false;
    emit textReady();
}

void RvTextMapper::announceDone()
{
    QMetaObject::invokeMethod(this, &RvTextMapper::textDone, Qt::QueuedConnection);
}
