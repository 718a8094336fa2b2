#include "rvlinecache.h"

#include <QRegion>

#include <chrono>

namespace {

// Lines kept beyond those on the page, so that a line scrolled just out and back (a step or
// a change of direction) is not drawn again.
const int keptAround = 2;

bool isReady(const std::shared_future<RvLineImage> &result)
{
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

void RvLineCache::begin(QPainter *page, const QRect &fillArea, const QColor &background)
{
    m_page = page;
    m_pageTransform = page->worldTransform();
    m_fillArea = fillArea;
    RvLineStyle style;
    style.font = page->font();
    style.pen = page->pen().color();
    style.background = background;
    style.hints = page->renderHints();
    style.flipH = m_pageTransform.m11() < 0;
    style.flipV = m_pageTransform.m22() < 0;
    if (style != m_style) {
        m_lines.clear();
        m_style = style;
        ++m_generation;
    }
    m_drawn.clear();
    collect();
}

void RvLineCache::drawLine(int index, const QString &text, int x, int baseline)
{
    // Every missing line of the frame is sent off here, so that end() waits for them together.
    prefetch(index, text);
    m_drawn.append({index, text, QPoint(x, baseline)});
}

void RvLineCache::prefetch(int index, const QString &text)
{
    const auto found = m_lines.constFind(index);
    if (found != m_lines.constEnd() && found->text == text)
        return;
    const auto pending = m_pending.constFind(index);
    if (pending != m_pending.constEnd() && pending->text == text
        && pending->generation == m_generation)
        return;
    m_pending.insert(index, {text, m_generation, m_builder.submit(m_style, text)});
}

QList<std::shared_future<RvLineImage>> RvLineCache::inFlight() const
{
    QList<std::shared_future<RvLineImage>> results;
    for (const Pending &pending : m_pending) {
        if (pending.generation == m_generation)
            results.append(pending.result);
    }
    return results;
}

void RvLineCache::collect()
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!isReady(it->result)) {
            ++it;
            continue;
        }
        if (it->generation == m_generation)
            m_lines.insert(it.key(), it->result.get());
        it = m_pending.erase(it);
    }
}

const RvLineImage &RvLineCache::lineFor(int index, const QString &text)
{
    auto found = m_lines.find(index);
    if (found != m_lines.end() && found->text == text)
        return *found;
    auto pending = m_pending.find(index);
    Q_ASSERT(pending != m_pending.end() && pending->text == text
             && pending->generation == m_generation);
    found = m_lines.insert(index, pending->result.get());
    m_pending.erase(pending);
    return *found;
}

void RvLineCache::end()
{
    if (!m_page)
        return;
    // Held by value (the image and text are shared, not copied): lineFor() may insert into
    // m_lines, which moves its entries.
    struct Placed
    {
        RvLineImage line;
        QRect device;
        QPoint pen;
        bool copied;
    };
    const QRect image(QPoint(0, 0), m_page->device() ? QSize(m_page->device()->width(),
                                                             m_page->device()->height())
                                                     : QSize());
    const QRect area = m_pageTransform.mapRect(QRectF(m_fillArea)).toRect() & image;
    QList<Placed> placed;
    int firstDrawn = 0, lastDrawn = -1;
    for (const Drawn &d : qAsConst(m_drawn)) {
        const RvLineImage line = lineFor(d.index, d.text);
        if (lastDrawn < firstDrawn)
            firstDrawn = d.index;
        lastDrawn = d.index;
        if (line.image.isNull() && !line.direct)
            continue; // no ink
        // The images were drawn through the page's flips, only shifted by whole pixels:
        // moving them back by the same amount puts every pixel where drawText would have.
        const QPoint pen = m_pageTransform.map(QPointF(d.pen)).toPoint();
        const QRect device(pen + line.offset, line.image.size());
        // An image carries the background around its ink, so it is copied only where it lies
        // inside the fill and overlaps no other line's; what lies beyond the image is clipped.
        const QRect visible = device & image;
        placed.append({line, device, d.pen,
                       !line.direct && (visible.isEmpty() || area.contains(visible))});
    }
    // Lines whose images overlap (ink reaching into a neighbour's) are drawn directly, after
    // the copies: blending in one pen colour, their order does not matter.
    for (int i = 0; i < placed.size(); ++i) {
        for (int j = i + 1; j < placed.size(); ++j) {
            if (placed[i].device.intersects(placed[j].device))
                placed[i].copied = placed[j].copied = false;
        }
    }

    m_page->resetTransform();
    QRegion covered;
    for (const Placed &p : qAsConst(placed)) {
        if (p.copied)
            covered += p.device & image;
    }
    for (const QRect &rect : QRegion(area) - covered)
        m_page->fillRect(rect, m_style.background);
    m_page->setCompositionMode(QPainter::CompositionMode_Source);
    for (const Placed &p : qAsConst(placed)) {
        if (p.copied)
            m_page->drawImage(p.device.topLeft(), p.line.image);
    }
    m_page->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_page->setWorldTransform(m_pageTransform);
    for (const Placed &p : qAsConst(placed)) {
        if (!p.copied)
            m_page->drawText(p.pen, p.line.text);
    }
    m_drawn.clear();
    m_page = nullptr;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it.key() < firstDrawn - keptAround || it.key() > lastDrawn + keptAround)
            it = m_lines.erase(it);
        else
            ++it;
    }
}
