#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>

// Display lines drawn once into images of their own and copied in every frame after that.
//
// Large prompting fonts are past the size the raster engine keeps glyphs for, so every
// drawText fills each glyph from its outline: far too slow to repeat for every line of every
// frame. Each line is drawn once, through the page's mirroring, over the background, cropped
// to its ink; a frame fills only what no line image covers and copies the visible ones at
// their integer positions, so that every pixel of the page is written once. An image stays
// valid while its text, the painter's font, pen colour, render hints and flips and the
// background are unchanged: a new layout keeps every line whose text did not change, a cue
// colour change keeps them all.
class RvLineCache
{
public:
    // Call before the lines of a frame, with the page painter as the frame leaves it before
    // drawing text (font, pen and mirroring set), and the area (in page coordinates) and
    // colour of the page's background fill, which the cache then makes in end().
    void begin(QPainter *page, const QRect &fillArea, const QColor &background);

    // Line `index` with its pen origin at (x, baseline), in page coordinates, exactly where
    // drawText would put its ink; drawn in end().
    void drawLine(int index, const QString &text, int x, int baseline);

    // Fills the background, copies the lines, restores the painter and forgets lines far
    // from those just drawn.
    void end();

    void clear();
    int size() const { return int(m_lines.size()); }

private:
    // A run of the line's ink (a word or a few), cut apart where the background between
    // them is wide, so that a frame copies ink and fills the rest.
    struct Piece
    {
        QImage image; // over the background, through the page's flips
        QPoint offset; // its top left on the page, from where the pen origin lands
    };
    struct Line
    {
        QString text;
        QList<Piece> pieces;
    };
    struct Placed
    {
        QImage image; // shared with the cache, which may change while a frame is drawn
        QRect device;
    };
    struct Drawn
    {
        QString text;
        QPoint pen; // page coordinates, for drawing the line directly
    };

    Line build(const QString &text) const;

    QPainter *m_page = nullptr;
    QTransform m_pageTransform;
    QRect m_fillArea;
    QFont m_font;
    QColor m_pen;
    QColor m_background;
    QPainter::RenderHints m_hints;
    bool m_flipH = false;
    bool m_flipV = false;
    int m_firstDrawn = 0;
    int m_lastDrawn = -1;
    QList<Placed> m_placed;
    QList<Drawn> m_drawn;
    QHash<int, Line> m_lines;
};
