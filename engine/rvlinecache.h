#pragma once

#include "rvlinebuilder.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>

#include <future>

// Display lines drawn once into images of their own and copied in every frame after that.
//
// Large prompting fonts are past the size the raster engine keeps glyphs for, so every
// drawText fills each glyph from its outline: far too slow to repeat for every line of every
// frame. Each line is drawn once, through the page's mirroring, over the background, cropped
// to its ink; a frame fills only what no line image covers and copies the visible ones at
// their integer positions, so that most of the page is written once (a line drawn directly
// goes over the fill). Lines are drawn
// ahead of need on the builder's threads, without the state lock; a frame that finds a line
// still missing waits for all of its missing lines at once, drawn side by side.
//
// An image stays valid while its text, the painter's font, pen colour, render hints and flips
// and the background are unchanged: a new layout keeps every line that has the same text at
// the same index, a cue colour change keeps them all.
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

    // Starts drawing the image of a line that the next frames are likely to need, in the
    // style of the last frame, unless it is drawn or being drawn already.
    void prefetch(int index, const QString &text);
    // The builds under way in the current style, to be waited for without the state lock.
    QList<std::shared_future<RvLineImage>> inFlight() const;

private:
    struct Pending
    {
        QString text;
        quint64 generation = 0;
        std::shared_future<RvLineImage> result;
    };
    struct Drawn
    {
        int index;
        QString text;
        QPoint pen; // page coordinates, for drawing the line directly
    };

    // Takes over the builds that have finished; those of an older style are dropped.
    void collect();
    // The line's image, waiting for its build when one is under way.
    const RvLineImage &lineFor(int index, const QString &text);

    RvLineBuilder m_builder;
    RvLineStyle m_style;
    quint64 m_generation = 0; // counts the styles
    QPainter *m_page = nullptr;
    QTransform m_pageTransform;
    QRect m_fillArea;
    QList<Drawn> m_drawn;
    QHash<int, RvLineImage> m_lines;
    QHash<int, Pending> m_pending;
};
