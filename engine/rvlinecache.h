#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QTransform>

// Display lines drawn once into images of their own and blitted in every frame after that.
//
// Large prompting fonts are past the size the raster engine keeps glyphs for, so every
// drawText fills each glyph from its outline: far too slow to repeat for every line of every
// frame. Each line's ink is drawn once, through the page's mirroring, onto a transparent image
// cropped to the ink; a frame only blits the visible ones at their integer positions. An image stays valid while its text, the painter's font, pen colour,
// render hints and flips are unchanged: a new layout keeps every line whose text did not
// change, a background or cue colour change keeps them all.
class RvLineCache
{
public:
    // Call before the lines of a frame, with the page painter as the frame leaves it before
    // drawing text (font, pen and mirroring transform set); returns the painter to device
    // coordinates until end().
    void begin(QPainter *page);

    // Draws display line `index` with its pen origin at (x, baseline), in page coordinates,
    // exactly where drawText would put its ink.
    void drawLine(int index, const QString &text, int x, int baseline);

    // Restores the painter's transform and forgets lines far from those just drawn.
    void end();

    void clear();
    int size() const { return int(m_lines.size()); }

private:
    struct Line
    {
        QString text;
        QImage image; // drawn through the page's flips; null for a line without ink
        QPoint offset; // its top left on the page, from where the pen origin lands
    };

    Line build(const QString &text) const;

    QPainter *m_page = nullptr;
    QTransform m_pageTransform;
    QFont m_font;
    QColor m_pen;
    QPainter::RenderHints m_hints;
    bool m_flipH = false;
    bool m_flipV = false;
    int m_firstDrawn = 0;
    int m_lastDrawn = -1;
    QHash<int, Line> m_lines;
};
