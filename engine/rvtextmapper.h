#pragma once

#include "rvlinecache.h"
#include "rvstatelock.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class RvTextMapperWorker;

// The one text-layout object: the script's layout, the three off-screen images of a frame,
// the scroll position, the speed and the worker that scrolls and renders. The widget side is
// a blank window shown behind the prompting view; showing it starts the worker, hiding it
// stops the worker and waits for it.
//
// Its state is guarded by stateLock, and the operations on it need the lock held, so that a
// caller can make several of them under one hold (the worker never renders half of a change).
// Hiding, stopping the worker and destroying it must not hold the lock: they wait for the
// worker, which may be waiting for it.
class RvTextMapper : public QWidget
{
    Q_OBJECT

public:
    RvTextMapper(int width, int height);
    ~RvTextMapper() override;

    void setPromptHelper(bool on) REQUIRES(stateLock);

    void layoutText() REQUIRES(stateLock);

    // Draws the frame (as drawFrameCached) and announces it.
    void renderFrame() REQUIRES(stateLock);
    // The whole frame straight from the display lines into the three images, announcing
    // nothing.
    void drawFrameDirect() REQUIRES(stateLock);
    // The same frame with the page's text blitted from images of its lines (lineCache).
    void drawFrameCached() REQUIRES(stateLock);
    void clearFrame() REQUIRES(stateLock);
    // What a paused pass renders: the frame, drawing again only what changed since the last.
    void renderPausedFrame() REQUIRES(stateLock);
    // The parts of the three images that the frames drawn since the last call changed, each
    // in its image's own pixels and null where nothing changed: the view repaints only those.
    struct FrameChanges
    {
        QRect page;
        QRect mini;
        QRect info;
    };
    FrameChanges takeChanges() REQUIRES(stateLock);
    void applyMirror(bool h, bool v) REQUIRES(stateLock);

    void setSpeed(int speed) REQUIRES(stateLock);
    void startRunning() REQUIRES(stateLock);
    void pause() REQUIRES(stateLock);
    void faster() REQUIRES(stateLock);
    void slower() REQUIRES(stateLock);
    bool atTop() const REQUIRES(stateLock);
    bool atBottom() const REQUIRES(stateLock);
    void setReadingLine(int y) REQUIRES(stateLock);
    void lineBack() REQUIRES(stateLock);
    void lineForward() REQUIRES(stateLock);
    void prevCue() REQUIRES(stateLock);
    void nextCue() REQUIRES(stateLock);
    void toTop() REQUIRES(stateLock);
    void toBottom() REQUIRES(stateLock);
    // The four jumps above.
    enum class Jump { PreviousCue, NextCue, Top, Bottom };
    // Draws the lines of the page the jump leads to, taking the lock only briefly to look and
    // waiting for the drawing without it; the jump's own frame takes the images over, so that
    // the jump holds the lock for no more than a frame. Call it just before taking the lock
    // for the jump.
    void drawAheadOf(Jump which) EXCLUDES(stateLock);

    // The worker's loop; runs on the worker thread until stopRequested is set.
    void run() EXCLUDES(stateLock);
    // One pass of that loop after its wait: render, and advance while running (recycling a
    // line, stopping or wrapping round at an end of the script).
    void runPass() REQUIRES(stateLock);

    // True while the worker thread is running its loop.
    bool isWorkerRunning() const;

    QStringList inputLines GUARDED_BY(stateLock);
    QStringList displayLines GUARDED_BY(stateLock);
    QList<int> cueLines GUARDED_BY(stateLock);

    QFont promptFont GUARDED_BY(stateLock);
    QFontMetrics fontMetrics GUARDED_BY(stateLock);

    // Painted through the painters bound to them, by the worker and by the GUI thread's loads,
    // steps and setters: draw them only while holding stateLock, and keep no shallow copy, which the next frame would paint over.
    QImage pageImage GUARDED_BY(stateLock);
    QImage miniImage GUARDED_BY(stateLock);
    QImage infoImage GUARDED_BY(stateLock);
    QPainter pagePainter GUARDED_BY(stateLock);
    QPainter miniPainter GUARDED_BY(stateLock);
    QPainter infoPainter GUARDED_BY(stateLock);

    QColor fgColor GUARDED_BY(stateLock);
    QColor bgColor GUARDED_BY(stateLock);
    QColor cueColor GUARDED_BY(stateLock);

    QElapsedTimer clock GUARDED_BY(stateLock);
    QString scriptName GUARDED_BY(stateLock);

    int screenWidth GUARDED_BY(stateLock);
    int screenHeight GUARDED_BY(stateLock);
    int textWidth GUARDED_BY(stateLock) = 0;
    int textHeight GUARDED_BY(stateLock) = 0;
    int helperWidth GUARDED_BY(stateLock) = 0;
    int miniHeight GUARDED_BY(stateLock) = 0;
    int infoWidth GUARDED_BY(stateLock) = 0;
    int infoHeight GUARDED_BY(stateLock) = 0;
    bool vMirror GUARDED_BY(stateLock) = false;
    int lineHeight GUARDED_BY(stateLock) = 0;
    int lineCount GUARDED_BY(stateLock) = 0;
    int scrollY GUARDED_BY(stateLock);
    int firstLine GUARDED_BY(stateLock) = 0;
    bool running GUARDED_BY(stateLock) = false;
    int step GUARDED_BY(stateLock) = 0;
    int tick GUARDED_BY(stateLock) = 0;
    int readingY GUARDED_BY(stateLock);
    bool looping GUARDED_BY(stateLock) = false;
    bool clockStarted GUARDED_BY(stateLock) = false;
    bool promptHelper GUARDED_BY(stateLock) = false;

    // The layout begins no further display line once this much time has passed.
    int layoutTimeLimitMs GUARDED_BY(stateLock) = 30000;
    // Whether the last layout stopped at that limit, leaving the rest of the script out.
    bool layoutCut GUARDED_BY(stateLock) = false;

    // Take it with RvStateLocker; it is not re-entrant (see RvStateLock).
    mutable RvStateLock stateLock;
    std::atomic<bool> stopRequested{false};

signals:
    // Both reach their receivers through the GUI thread's event queue, even when raised on
    // the GUI thread; frame announcements merge while one is pending, textDone() never does.
    void textReady();
    void textDone();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) EXCLUDES(stateLock) override;

private:
    // Queue a delivery of textReady() (merged while one is pending) or of textDone().
    void announceFrame();
    void announceDone();
    void deliverFrame();
    // On the GUI thread only.
    void stopWorker() EXCLUDES(stateLock);
    void runLoop() EXCLUDES(stateLock);
    // Waits until the deadline or until stopRequested is set, whichever comes first.
    void waitForPass(std::chrono::steady_clock::time_point deadline) EXCLUDES(stateLock);
    // The frame, its page text drawn directly or, given a cache, from line images.
    // With keepUnchanged, the page and the miniature are left as they are when nothing they
    // show has changed since they were last drawn; the information image always is, given a
    // cache.
    void drawFrame(RvLineCache *cache, bool keepUnchanged = false) REQUIRES(stateLock);
    void drawPage(RvLineCache *cache, bool mini) REQUIRES(stateLock);
    void drawInfo(const QString &elapsed) REQUIRES(stateLock);
    // The next frame draws everything, and all of it reaches the screen.
    void forgetDrawn() REQUIRES(stateLock);
    // What the page and the miniature, and the information image, were last drawn from.
    struct PageState
    {
        bool valid = false;
        qintptr lines = 0;
        qint64 image = 0;
        qint64 mini = 0;
        QTransform transform;
        QRgb fg = 0, bg = 0, cue = 0;
        int firstLine = 0, scrollY = 0, readingY = 0, lineCount = 0, lineHeight = 0;
        int textWidth = 0, textHeight = 0, screenHeight = 0;
        bool panel = false;
        bool operator==(const PageState &other) const;
        bool operator!=(const PageState &other) const { return !(*this == other); }
    };
    struct InfoState
    {
        bool valid = false;
        qint64 image = 0;
        QString name, elapsed, speed;
        int direction = 0;
        QRgb fg = 0, bg = 0, cue = 0;
        bool operator==(const InfoState &other) const;
    };
    // Moves the text to where the jump leads; only once it is laid out.
    void place(Jump which) REQUIRES(stateLock);
    // The jump itself: the place, and the frame drawn either way (an empty one while nothing is
    // laid out).
    void jump(Jump which) REQUIRES(stateLock);
    // The display lines a frame draws, from index first up to (not including) end; baseline
    // is that of line first.
    struct PageLines
    {
        qint64 first;
        qint64 end;
        qint64 baseline;
    };
    PageLines pageLines() const REQUIRES(stateLock);

    std::unique_ptr<RvTextMapperWorker> m_worker;
    // Images of the page's display lines.
    RvLineCache lineCache GUARDED_BY(stateLock);
    PageState m_drawnPage GUARDED_BY(stateLock);
    InfoState m_drawnInfo GUARDED_BY(stateLock);
    FrameChanges m_changes GUARDED_BY(stateLock);
    std::atomic<bool> m_framePending{false};
    // Lets hiding wake the worker at once from its wait between passes.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
};
