#pragma once

#include "rvlinecache.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include "rvstatelock.h"

#include <QList>
#include <QMutexLocker>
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
// Every member below is guarded by stateLock, except stopRequested.
class RvTextMapper : public QWidget
{
    Q_OBJECT

public:
    RvTextMapper(int width, int height);
    ~RvTextMapper() override;

    void setPromptHelper(bool on);

    void layoutText();

    void renderFrame();
    // The drawing part of renderFrame: the whole frame straight from the display lines into
    // the three images, announcing nothing.
    void drawFrameDirect();
    // The same frame with the page's text blitted from images of its lines (lineCache), as
    // renderFrame draws it. Call with stateLock held.
    void drawFrameCached();
    void clearFrame();
    void applyMirror(bool h, bool v);

    void setSpeed(int speed);
    void startRunning();
    void pause();
    void faster();
    void slower();
    bool atTop() const;
    bool atBottom() const;
    void setReadingLine(int y);
    void lineBack();
    void lineForward();
    void prevCue();
    void nextCue();
    void toTop();
    void toBottom();

    // The worker's loop; runs on the worker thread until stopRequested is set.
    void run();
    // One pass of that loop after its wait: render, and advance while running (recycling a
    // line, stopping or wrapping round at an end of the script).
    void runPass();

    // True while the worker thread is running its loop.
    bool isWorkerRunning() const;

    QStringList inputLines;
    QStringList displayLines;
    QList<int> cueLines;

    QFont promptFont;
    QFontMetrics fontMetrics;

    // Painted on the worker thread through the painters bound to them: draw them only while
    // holding stateLock, and keep no shallow copy, which the next frame would paint over.
    QImage pageImage;
    QImage miniImage;
    QImage infoImage;
    QPainter pagePainter;
    QPainter miniPainter;
    QPainter infoPainter;

    QColor fgColor;
    QColor bgColor;
    QColor cueColor;

    QElapsedTimer clock;
    QString scriptName;

    int screenWidth;
    int screenHeight;
    int textWidth = 0;
    int textHeight = 0;
    int helperWidth = 0;
    int miniHeight = 0;
    int infoWidth = 0;
    int infoHeight = 0;
    bool vMirror = false;
    int lineHeight = 0;
    int lineCount = 0;
    int scrollY;
    int firstLine = 0;
    bool running = false;
    int step = 0;
    int tick = 0;
    int readingY;
    bool looping = false;
    bool clockStarted = false;
    bool promptHelper = false;

    // The layout takes no further script line once this much time has passed.
    int layoutTimeLimitMs = 30000;

    // Re-entrant; take it with QMutexLocker.
    mutable RvStateLock stateLock;
    std::atomic<bool> stopRequested{false};

signals:
    // Both reach their receivers through the GUI thread's event queue, even when raised on
    // the GUI thread; frame announcements merge while one is pending, textDone() never does.
    void textReady();
    void textDone();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Queue a delivery of textReady() (merged while one is pending) or of textDone().
    void announceFrame();
    void announceDone();
    void deliverFrame();
    void stopWorker();
    void runLoop();
    // Waits until the deadline or until stopRequested is set, whichever comes first.
    void waitForPass(std::chrono::steady_clock::time_point deadline);
    // The frame, its page text drawn directly or, given a cache, from line images.
    void drawFrame(RvLineCache *cache);
    // A jump of the text: place() moves it, under stateLock and only once it is laid out; the
    // frame is drawn either way (an empty one while nothing is laid out). The lines of the new
    // page are drawn first, without the lock, so that the jump holds it only for a frame.
    template<typename Place>
    void jump(Place place);
    // The display lines a frame draws, from index first up to (not including) end; baseline
    // is that of line first.
    struct PageLines
    {
        qint64 first;
        qint64 end;
        qint64 baseline;
    };
    PageLines pageLines() const;
    // Starts drawing the images of the current page's lines that are not drawn yet.
    void prefetchPage();

    std::unique_ptr<RvTextMapperWorker> m_worker;
    // Images of the page's display lines, guarded by stateLock like everything else.
    RvLineCache lineCache;
    std::atomic<bool> m_framePending{false};
    // Lets hiding wake the worker at once from its wait between passes.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
};
