#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// What drawing a display line depends on: the page painter's font, pen colour, render hints
// and flips, and the background under the text. Copied under the state lock, so that a
// build needs nothing else.
struct RvLineStyle
{
    QFont font;
    QColor pen;
    QColor background;
    QPainter::RenderHints hints;
    bool flipH = false;
    bool flipV = false;

    bool operator==(const RvLineStyle &other) const
    {
        return font == other.font && pen == other.pen && background == other.background
               && hints == other.hints && flipH == other.flipH && flipV == other.flipV;
    }
    bool operator!=(const RvLineStyle &other) const { return !(*this == other); }
};

// A display line drawn once over the background, through the page's flips, cropped to its ink.
struct RvLineImage
{
    QString text;
    QImage image; // null when the line has no ink
    QPoint offset; // the image's top left from where the pen origin lands, in device pixels
    // The ink reached past every box measured for it: the line is drawn directly instead.
    bool direct = false;
};

// Draws line images on threads of its own. A build works on copies only and takes no lock, so
// the worker's passes and the GUI thread go on while lines are drawn.
class RvLineBuilder
{
public:
    RvLineBuilder() = default;
    ~RvLineBuilder();
    RvLineBuilder(const RvLineBuilder &) = delete;
    RvLineBuilder &operator=(const RvLineBuilder &) = delete;

    std::shared_future<RvLineImage> submit(const RvLineStyle &style, const QString &text);

    // The build itself, on whatever thread calls it.
    static RvLineImage build(const RvLineStyle &style, const QString &text);

private:
    void work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<RvLineImage()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
};
