#include "rvlinebuilder.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QThread>

#include <algorithm>

namespace {

// The largest line image drawn: 32 MiB, and no taller than this many lines.
const qint64 maxImagePixels = 8 * 1024 * 1024;
const int maxLineHeights = 16;

// A font whose private data no other thread touches: measuring and drawing fill caches in a
// font's shared data, so a copy that is only assigned still shares it with the page's font.
QFont unshared(const QFont &font)
{
    QFont own = font;
    own.setKerning(!font.kerning()); // a change detaches the copy ...
    own.setKerning(font.kerning()); // ... and this one puts the value back
    return own;
}

// The box of the glyphs' outlines as drawText fills them for the text, from the pen origin, y
// downwards: marks where the shaping stacks them (the font's own measure leaves them out), tabs
// advanced to their stops.
QRectF glyphBounds(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return QRectF();
    QPainterPath outlines;
    outlines.addText(QPointF(0, 0), font, text);
    return outlines.controlPointRect();
}

// Whether any pixel of the image's outermost rows and columns differs from the background:
// ink that reaches the edge may have been cut off there.
bool inkOnEdge(const QImage &image, QRgb background)
{
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return false;
    for (int y : {0, h - 1}) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(row, row + w, [background](QRgb p) { return p != background; }))
            return true;
    }
    for (int y = 1; y < h - 1; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (row[0] != background || row[w - 1] != background)
            return true;
    }
    return false;
}

} // namespace

RvLineBuilder::~RvLineBuilder()
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

std::shared_future<RvLineImage> RvLineBuilder::submit(const RvLineStyle &style, const QString &text)
{
    // The copies are made here, on the caller's thread and under its lock.
    std::packaged_task<RvLineImage()> job([style, text] { return build(style, text); });
    std::shared_future<RvLineImage> result = job.get_future().share();
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_threads.empty()) {
            // Enough for a page of lines at once after a jump, but never the whole machine.
            const int count = qBound(2, QThread::idealThreadCount(), 8);
            for (int i = 0; i < count; ++i)
                m_threads.emplace_back(&RvLineBuilder::work, this);
        }
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return result;
}

void RvLineBuilder::work()
{
    for (;;) {
        std::packaged_task<RvLineImage()> job;
        {
            std::unique_lock<std::mutex> locker(m_lock);
            m_wake.wait(locker, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

RvLineImage RvLineBuilder::build(const RvLineStyle &style, const QString &text)
{
    RvLineImage line;
    line.text = text;
    const QFont font = unshared(style.font);
    const QFontMetricsF metrics(font);
    if (text.isEmpty())
        return line;
    const QRectF glyphs = glyphBounds(font, text);
    QRectF drawn = glyphs | metrics.boundingRect(text);
    if (font.underline() || font.strikeOut() || font.overline()) {
        const qreal extra = 2 * metrics.lineWidth();
        drawn |= QRectF(0, -metrics.ascent() - extra, metrics.horizontalAdvance(text),
                        metrics.ascent() + metrics.descent() + 2 * extra);
    }
    const bool decorated = font.underline() || font.strikeOut() || font.overline();
    if (glyphs.isEmpty() && !decorated)
        return line; // nothing but blanks: no ink at all
    // The text goes through the page's own flips, so that its outlines are filled exactly as
    // on the page (a flipped fill is not the flipped image of a fill).
    const auto toDevice = [&style](const QRectF &r) {
        return QRectF(style.flipH ? -r.right() : r.left(), style.flipV ? -r.bottom() : r.top(),
                      r.width(), r.height())
                .toAlignedRect();
    };
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(style.background);
    const QRgb background = *reinterpret_cast<const QRgb *>(blank.constBits());
    // Room all round: a fill's antialiased edges come out a shade different from the page's in
    // an image cut close to them. Ink at the image's edge even so means the measure fell short
    // (a shaping it does not see): the line is then drawn directly.
    const int margin = qMax(8, int(metrics.height()) / 8);
    const QRect box = toDevice(drawn).adjusted(-margin, -margin, margin, margin);
    // Ink far beyond any page (thousands of stacked marks) is not worth an image that size:
    // the page clips it when the line is drawn directly.
    if (qint64(box.width()) * box.height() > maxImagePixels
        || box.height() > maxLineHeights * metrics.height()) {
        line.direct = true;
        return line;
    }
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(style.background);
    {
        QPainter painter(&image);
        painter.setRenderHints(style.hints);
        painter.setFont(font);
        painter.setPen(style.pen);
        painter.setWorldTransform(QTransform(style.flipH ? -1 : 1, 0, 0, style.flipV ? -1 : 1,
                                             -box.left(), -box.top()));
        painter.drawText(0, 0, text);
    }
    if (!inkOnEdge(image, background)) {
        // Then cut down to the ink, so that neighbouring lines' images do not overlap.
        const QRect cut = toDevice(decorated ? drawn : glyphs).adjusted(-2, -2, 2, 2) & box;
        line.image = image.copy(cut.translated(-box.topLeft()));
        line.offset = cut.topLeft();
        if (!inkOnEdge(line.image, background))
            return line;
    }
    line.direct = true;
    return line;
}
