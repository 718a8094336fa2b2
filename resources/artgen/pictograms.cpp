/*
 * Draws small one-colour symbols as vector shapes through a QPainter. The points are given as
 * fractions of the box, which at() turns into coordinates, so a symbol follows the box's place and
 * size; line widths follow the box's width through strokeFor(). The outlined shapes take their
 * corners from outline(), and the solid arrowheads go through triangle(). Nothing is saved or
 * restored on the painter: the pen, and in many symbols the brush or font, stay changed after the
 * call, so each function sets what it needs before it draws.
 */
#include "pictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Pictogram {

namespace {

    // Stroke width that stays crisp from 8 to 24 pixel boxes.
    qreal strokeFor(const QRectF &box)
    {
        // The minimum takes over in boxes narrower than 11.7: a width of 9 would give 1.0 and gets
        // 1.3, while 18 gives 2.0. Height plays no part.
        return qMax<qreal>(1.3, box.width() / 9.0);
    }

    QPen linePen(const QRectF &box, const QColor &color)
    {
        QPen pen(color, strokeFor(box));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

    // Point in the box given in fractions of its size.
    QPointF at(const QRectF &box, qreal fx, qreal fy)
    {
        // Fractions are not clamped, so a value outside 0 to 1 lands outside the box. For a box at
        // (10, 100) sized 20 by 20, (0.5, 0.9) gives (20, 118).
        return QPointF(box.left() + box.width() * fx, box.top() + box.height() * fy);
    }

    // The pen of the shapes drawn in outline with detail inside: a little lighter than a line.
    QPen outlinePen(const QRectF &box, const QColor &color)
    {
        QPen pen = linePen(box, color);
        // The factor is applied after the minimum, so this pen can go below 1.3, down to 1.105.
        pen.setWidthF(strokeFor(box) * 0.85);
        return pen;
    }

    // A closed outline through corners given in fractions of the box.
    QPainterPath outline(const QRectF &box, std::initializer_list<QPointF> corners)
    {
        QPainterPath path;
        for (const QPointF &corner : corners) {
            const QPointF point = at(box, corner.x(), corner.y());
            // The first corner has to be a moveTo: a lineTo on an empty path would start from the
            // origin and add a stray edge.
            if (path.elementCount() == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        path.closeSubpath();
        return path;
    }

    // Fills the triangle and strokes it in the same colour; the stroke of width 1 rounds the
    // corners and adds half a unit all round. It replaces the painter's pen and brush, so a caller
    // that also draws a line must draw it first or set its pen again.
    void triangle(QPainter &p, const QPointF &a, const QPointF &b, const QPointF &c,
                  const QColor &color)
    {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
        p.setPen(QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(color);
        p.drawPath(path);
    }

} // namespace

void play(QPainter &p, const QRectF &box, const QColor &color)
{
    triangle(p, at(box, 0.22, 0.1), at(box, 0.9, 0.5), at(box, 0.22, 0.9), color);
}

void power(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.setBrush(Qt::NoBrush);
    // The insets leave 0.76 of the box both ways, so a square box gives a true circle, centred a
    // little low at 0.54 to make room for the stroke above it.
    const QRectF ring = box.adjusted(box.width() * 0.12, box.height() * 0.16, -box.width() * 0.12,
                                     -box.height() * 0.08);
    // An open ring, its gap at the top where the stroke comes down.
    p.drawArc(ring, 125 * 16, 290 * 16);
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock. The arc runs from
    // 125 to 415, which is 55, and leaves a gap of 70 degrees centred on 90, straight up.
    p.drawLine(at(box, 0.5, 0.04), at(box, 0.5, 0.46));
}

void help(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(at(box, 0.28, 0.3));
    hook.cubicTo(at(box, 0.28, 0.02), at(box, 0.74, 0.02), at(box, 0.74, 0.3));
    // The control points on both sides of (0.74, 0.3) share its x, so the curves meet without a
    // kink. The last control point stands above the end point, so the hook finishes heading
    // straight down at the dot.
    hook.cubicTo(at(box, 0.74, 0.48), at(box, 0.5, 0.48), at(box, 0.5, 0.66));
    p.drawPath(hook);
    // Without a pen the dot's size is exactly its radius: a stroke of 2 gives r = 1.5, a dot 3
    // across.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal r = strokeFor(box) * 0.75;
    p.drawEllipse(at(box, 0.5, 0.88), r, r);
}

void info(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.setBrush(Qt::NoBrush);
    // The inset makes room for the outer half of the stroke: in a box 18 wide the stroke is 2, and
    // its outer edge just meets the box.
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    p.drawLine(at(box, 0.5, 0.45), at(box, 0.5, 0.74));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal r = strokeFor(box) * 0.6;
    p.drawEllipse(at(box, 0.5, 0.29), r, r);
}

void globe(QPainter &p, const QRectF &box, const QColor &color)
{
    QPen pen = linePen(box, color);
    pen.setWidthF(strokeFor(box) * 0.8);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF r = box.adjusted(1, 1, -1, -1);
    p.drawEllipse(r);
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.22, r.top(), r.width() * 0.44, r.height()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    // A circle of diameter 1 is about 0.42 wide on either side of its centre line at a height of
    // 0.27, which is an inset of about 0.08. With dx at 0.07 the parallels therefore end within
    // the outline's stroke.
    const qreal dy = r.height() * 0.27;
    const qreal dx = r.width() * 0.07;
    p.drawLine(QPointF(r.left() + dx, r.center().y() - dy),
               QPointF(r.right() - dx, r.center().y() - dy));
    p.drawLine(QPointF(r.left() + dx, r.center().y() + dy),
               QPointF(r.right() - dx, r.center().y() + dy));
}

void fontFace(QPainter &p, const QRectF &box, const QColor &color)
{
    // A serif capital reads as "typeface" even at a dozen pixels.
    QFont f(QStringLiteral("Liberation Serif"));
    // The pixel size covers the whole em, of which a capital fills only a part, hence a size
    // larger than the box: a height of 16 gives 18. Qt substitutes another family if this one is
    // not installed, which changes the glyph.
    f.setPixelSize(qRound(box.height() * 1.15));
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box.adjusted(-2, -2, 2, 2), Qt::AlignCenter, QStringLiteral("A"));
}

void plus(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.drawLine(at(box, 0.5, 0.15), at(box, 0.5, 0.85));
    p.drawLine(at(box, 0.15, 0.5), at(box, 0.85, 0.5));
}

void minus(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.drawLine(at(box, 0.15, 0.5), at(box, 0.85, 0.5));
}

void clipboard(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(outlinePen(box, color));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at(box, 0.16, 0.14), at(box, 0.84, 0.95)), 1.2, 1.2);
    p.setBrush(color);
    // The clip spans 0.04 to 0.24, so its middle lies on the board's top edge at 0.14. The corner
    // radii here are fixed and do not scale with the box.
    p.drawRoundedRect(QRectF(at(box, 0.34, 0.04), at(box, 0.66, 0.24)), 0.8, 0.8);
    p.drawLine(at(box, 0.32, 0.5), at(box, 0.68, 0.5));
    p.drawLine(at(box, 0.32, 0.72), at(box, 0.6, 0.72));
}

void scissors(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(outlinePen(box, color));
    p.setBrush(Qt::NoBrush);
    const qreal r = box.width() * 0.16;
    const QPointF a = at(box, 0.24, 0.78), b = at(box, 0.76, 0.78);
    p.drawEllipse(a, r, r);
    p.drawEllipse(b, r, r);
    // The offset (0.6r, -0.8r) has length r, so each blade starts on its ring's edge and not
    // inside it. The blades lean towards opposite sides and cross.
    p.drawLine(a + QPointF(r * 0.6, -r * 0.8), at(box, 0.78, 0.06));
    p.drawLine(b + QPointF(-r * 0.6, -r * 0.8), at(box, 0.22, 0.06));
}

void arrowUp(QPainter &p, const QRectF &box, const QColor &color)
{
    triangle(p, at(box, 0.5, 0.18), at(box, 0.88, 0.78), at(box, 0.12, 0.78), color);
}

void arrowDown(QPainter &p, const QRectF &box, const QColor &color)
{
    triangle(p, at(box, 0.12, 0.22), at(box, 0.88, 0.22), at(box, 0.5, 0.82), color);
}

void toTop(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    // The bar comes before triangle(), which would leave its thinner pen for it.
    p.drawLine(at(box, 0.12, 0.1), at(box, 0.88, 0.1));
    triangle(p, at(box, 0.5, 0.3), at(box, 0.88, 0.9), at(box, 0.12, 0.9), color);
}

void toBottom(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.drawLine(at(box, 0.12, 0.9), at(box, 0.88, 0.9));
    triangle(p, at(box, 0.12, 0.1), at(box, 0.88, 0.1), at(box, 0.5, 0.7), color);
}

void folder(QPainter &p, const QRectF &box, const QColor &color)
{
    const QPainterPath path = outline(
            box,
            {{0.06, 0.86}, {0.06, 0.16}, {0.38, 0.16}, {0.48, 0.3}, {0.94, 0.3}, {0.94, 0.86}});
    p.setPen(outlinePen(box, color));
    // The alpha is set on a copy, so the outline keeps the caller's colour while the fill gets 90
    // of 255, about 35 percent, whatever alpha the colour had.
    QColor fill = color;
    fill.setAlpha(90);
    p.setBrush(fill);
    p.drawPath(path);
}

void disk(QPainter &p, const QRectF &box, const QColor &color)
{
    const QPainterPath body =
            outline(box, {{0.08, 0.08}, {0.74, 0.08}, {0.92, 0.26}, {0.92, 0.92}, {0.08, 0.92}});
    p.setPen(outlinePen(box, color));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.setBrush(color);
    p.drawRect(QRectF(at(box, 0.28, 0.08), at(box, 0.64, 0.32)));
    p.drawRect(QRectF(at(box, 0.26, 0.58), at(box, 0.74, 0.92)));
}

void pencil(QPainter &p, const QRectF &box, const QColor &color)
{
    const QPainterPath path =
            outline(box, {{0.1, 0.9}, {0.16, 0.64}, {0.68, 0.12}, {0.88, 0.32}, {0.36, 0.84}});
    p.setPen(outlinePen(box, color));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // This is the flat end's edge moved by (-0.1, 0.1), along the shaft, so both its ends lie on
    // the long sides. Move it together with those corners.
    p.drawLine(at(box, 0.58, 0.22), at(box, 0.78, 0.42));
}

void newPage(QPainter &p, const QRectF &box, const QColor &color)
{
    const QPainterPath page =
            outline(box, {{0.16, 0.06}, {0.6, 0.06}, {0.84, 0.3}, {0.84, 0.94}, {0.16, 0.94}});
    p.setPen(outlinePen(box, color));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page);
    p.drawLine(at(box, 0.5, 0.42), at(box, 0.5, 0.78));
    p.drawLine(at(box, 0.32, 0.6), at(box, 0.68, 0.6));
}

void gear(QPainter &p, const QRectF &box, const QColor &color)
{
    const QPointF c = box.center();
    const qreal outer = box.width() * 0.48, inner = box.width() * 0.34;
    QPainterPath teeth;
    const int n = 8;
    // Sixteen steps of 22.5 degrees alternate between the radii: step 0 spans -11.25 to 11.25 on
    // the outer one, step 1 goes on to 33.75 on the inner one. A step starts at the angle where
    // the last one ended, so the lineTo to p0 draws the tooth's flank; closeSubpath adds the final
    // flank.
    for (int i = 0; i < n * 2; ++i) {
        // Each tooth is a flat-topped step between the two radii.
        const qreal a0 = (i - 0.5) * M_PI / n, a1 = (i + 0.5) * M_PI / n;
        const qreal r = (i % 2 == 0) ? outer : inner;
        const QPointF p0 = c + QPointF(qCos(a0) * r, qSin(a0) * r);
        const QPointF p1 = c + QPointF(qCos(a1) * r, qSin(a1) * r);
        if (i == 0)
            teeth.moveTo(p0);
        else
            teeth.lineTo(p0);
        teeth.lineTo(p1);
    }
    teeth.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, box.width() * 0.15, box.width() * 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The hole is cut out of the path rather than painted over, so whatever is behind the gear
    // shows through.
    p.drawPath(teeth.subtracted(hole));
}

void menu(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    // The spacing is 0.28 of the height. In a box of 8 that is 2.24, which leaves 0.94 between
    // strokes of 1.3.
    for (const qreal y : {0.22, 0.5, 0.78})
        p.drawLine(at(box, 0.12, y), at(box, 0.88, y));
}

void previous(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.drawLine(at(box, 0.12, 0.15), at(box, 0.12, 0.85));
    triangle(p, at(box, 0.88, 0.15), at(box, 0.88, 0.85), at(box, 0.28, 0.5), color);
}

void next(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.drawLine(at(box, 0.88, 0.15), at(box, 0.88, 0.85));
    triangle(p, at(box, 0.12, 0.15), at(box, 0.12, 0.85), at(box, 0.72, 0.5), color);
}

void close(QPainter &p, const QRectF &box, const QColor &color)
{
    p.setPen(linePen(box, color));
    p.drawLine(at(box, 0.2, 0.2), at(box, 0.8, 0.8));
    p.drawLine(at(box, 0.8, 0.2), at(box, 0.2, 0.8));
}

} // namespace Pictogram
