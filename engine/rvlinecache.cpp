#include "rvlinecache.h"

#include <QFontMetrics>
#include <QRegion>

namespace {

// Lines kept beyond those on the page, so that a line scrolled just out and back (a step or
// a change of direction) is not drawn again.
const int keptAround = 2;

// The smallest rectangle holding every pixel that is not fully transparent.
QRect inkBounds(const QImage &image)
{
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x])) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        top = qMin(top, y);
        bottom = y;
        left = qMin(left, first);
        right = qMax(right, last);
    }
    if (bottom < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void RvLineCache::begin(QPainter *page, const QRect &fillArea, const QColor &background)
{
    m_page = page;
    m_pageTransform = page->worldTransform();
    m_fillArea = fillArea;
    const bool flipH = m_pageTransform.m11() < 0;
    const bool flipV = m_pageTransform.m22() < 0;
    if (page->font() != m_font || page->pen().color() != m_pen || page->renderHints() != m_hints
        || background != m_background || flipH != m_flipH || flipV != m_flipV) {
        m_lines.clear();
        m_font = page->font();
        m_pen = page->pen().color();
        m_hints = page->renderHints();
        m_background = background;
        m_flipH = flipH;
        m_flipV = flipV;
    }
    m_placed.clear();
    m_drawn.clear();
    m_firstDrawn = 0;
    m_lastDrawn = -1;
}

void RvLineCache::drawLine(int index, const QString &text, int x, int baseline)
{
    auto found = m_lines.find(index);
    if (found == m_lines.end() || found->text != text)
        found = m_lines.insert(index, build(text));
    if (m_lastDrawn < m_firstDrawn)
        m_firstDrawn = index;
    m_lastDrawn = index;

    // The images were drawn through the page's flips, only shifted by whole pixels: moving
    // them back by the same amount puts every pixel where drawText would have put it.
    const QPoint pen = m_pageTransform.map(QPointF(x, baseline)).toPoint();
    for (const Piece &piece : qAsConst(found->pieces))
        m_placed.append({piece.image, QRect(pen + piece.offset, piece.image.size())});
    m_drawn.append({text, QPoint(x, baseline)});
}

void RvLineCache::end()
{
    if (!m_page)
        return;
    const QRect image(QPoint(0, 0), m_page->device() ? QSize(m_page->device()->width(),
                                                             m_page->device()->height())
                                                     : QSize());
    const QRect area = m_pageTransform.mapRect(QRectF(m_fillArea)).toRect() & image;
    // Line images carry the background around their ink, so they may only be copied where
    // they lie inside the fill and do not overlap (ink that reaches into a neighbour's lines);
    // what lies beyond the image is clipped either way.
    bool copyable = true;
    QRegion covered;
    for (const Placed &p : qAsConst(m_placed)) {
        const QRect visible = p.device & image;
        if (visible.isEmpty())
            continue;
        if (!area.contains(visible) || covered.intersects(visible)) {
            copyable = false;
            break;
        }
        covered += visible;
    }

    if (copyable) {
        m_page->resetTransform();
        for (const QRect &rect : QRegion(area) - covered)
            m_page->fillRect(rect, m_background);
        m_page->setCompositionMode(QPainter::CompositionMode_Source);
        for (const Placed &p : qAsConst(m_placed))
            m_page->drawImage(p.device.topLeft(), p.image);
        m_page->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_page->setWorldTransform(m_pageTransform);
    } else {
        m_page->fillRect(m_fillArea, m_background);
        for (const Drawn &d : qAsConst(m_drawn))
            m_page->drawText(d.pen, d.text);
    }
    m_placed.clear();
    m_drawn.clear();
    m_page = nullptr;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it.key() < m_firstDrawn - keptAround || it.key() > m_lastDrawn + keptAround)
            it = m_lines.erase(it);
        else
            ++it;
    }
}

void RvLineCache::clear()
{
    m_lines.clear();
}

RvLineCache::Line RvLineCache::build(const QString &text) const
{
    Line line;
    line.text = text;
    const QFontMetrics metrics(m_font);
    // Room for ink beyond the line's advance and its ascent and descent (overhangs, accents).
    const int margin = metrics.height();
    const int width = metrics.horizontalAdvance(text) + 2 * margin;
    const int height = metrics.height() + 2 * margin;
    if (text.isEmpty() || width <= 0 || height <= 0)
        return line;
    QImage scratch(width, height, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    // The text goes through the page's own flips, so that its outlines are filled exactly
    // as on the page (a flipped fill is not the flipped image of a fill).
    const QPoint pen(m_flipH ? width - margin : margin,
                     m_flipV ? height - margin - metrics.ascent() : margin + metrics.ascent());
    {
        QPainter painter(&scratch);
        painter.setRenderHints(m_hints);
        painter.setFont(m_font);
        painter.setPen(m_pen);
        painter.setWorldTransform(
                QTransform(m_flipH ? -1 : 1, 0, 0, m_flipV ? -1 : 1, pen.x(), pen.y()));
        painter.drawText(0, 0, text);
    }
    const QRect ink = inkBounds(scratch);
    if (ink.isEmpty())
        return line;
    // Columns that hold ink; gaps narrower than this stay inside a piece.
    const int joinGap = qMax(4, metrics.height() / 8);
    QList<bool> used(scratch.width(), false);
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = ink.left(); x <= ink.right(); ++x) {
            if (qAlpha(row[x]))
                used[x] = true;
        }
    }
    int x = ink.left();
    while (x <= ink.right()) {
        const int left = x;
        int right = x;
        for (int gap = 0; x <= ink.right() && gap <= joinGap; ++x) {
            if (used[x]) {
                right = x;
                gap = 0;
            } else {
                ++gap;
            }
        }
        const QRect columns(QPoint(left, ink.top()), QPoint(right, ink.bottom()));
        const QRect part = inkBounds(scratch.copy(columns)).translated(columns.topLeft());
        Piece piece;
        piece.offset = part.topLeft() - pen;
        piece.image = QImage(part.size(), QImage::Format_ARGB32_Premultiplied);
        piece.image.fill(m_background);
        QPainter over(&piece.image);
        over.drawImage(QPoint(0, 0), scratch, part);
        line.pieces.append(piece);
        while (x <= ink.right() && !used[x])
            ++x;
    }
    return line;
}
