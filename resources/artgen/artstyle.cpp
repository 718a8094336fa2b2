/*
 * Paints the pieces of button artwork with QPainter: bevelled faces with optional round corners,
 * plain text, and icons beside or above a caption, plus the font and the blank image such drawing
 * starts from. Faces get their outlines from roundedRect, and drawIconText leaves its caption to
 * drawText, while drawIconOverText sets the baseline itself. Nothing is kept between calls, and
 * each function that takes a painter saves and restores its state, so calls can follow in whatever
 * order the layers should stack.
 */
#include "artstyle.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace Art {

QFont font(int pixelSize, bool bold, qreal letterSpacing)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    // Zero keeps the font's own spacing; other values are pixels added after each letter, and
    // negative ones tighten the text.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

QImage canvas(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so the fill must come before any painting.
    image.fill(fill);
    return image;
}

// The outline runs clockwise from the top left. The corners value is a mask of Corner bits; a
// corner whose bit is clear, or a radius of zero or less, gives a square corner.
QPainterPath roundedRect(const QRectF &r, qreal radius, int corners)
{
    QPainterPath path;
    const qreal d = radius * 2;
    auto round = [corners, radius](Corner c) { return (corners & c) && radius > 0; };

    if (round(TopLeft)) {
        path.moveTo(r.left(), r.top() + radius);
        // Qt counts arc angles counterclockwise from three o'clock, so the negative sweep goes
        // clockwise. With r at (0, 0) and radius 10, this arc leads from (0, 10) to (10, 0).
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.moveTo(r.topLeft());
    }
    if (round(TopRight)) {
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    if (round(BottomRight)) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.bottomRight());
    }
    if (round(BottomLeft)) {
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

void drawFace(QPainter &p, const QRectF &rect, Face face, qreal radius, int corners)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half-pixel inset so that one-pixel edges fall on whole pixels.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Flat ignores the corner mask and is square all round.
    const QPainterPath path = roundedRect(r, radius, face == Face::Flat ? 0 : corners);

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor edge = Palette::faceEdge;
    switch (face) {
    case Face::Primary:
        fill.setColorAt(0, Palette::accent.lighter(108));
        fill.setColorAt(1, Palette::accentDeep);
        edge = Palette::accentDeep.darker(130);
        break;
    case Face::Current:
        fill.setColorAt(0, QColor(0x4a, 0x3c, 0x25));
        fill.setColorAt(1, QColor(0x33, 0x2a, 0x1c));
        edge = Palette::accent;
        break;
    case Face::Normal:
    case Face::Flat:
        fill.setColorAt(0, Palette::faceTop);
        fill.setColorAt(1, Palette::faceBottom);
        break;
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPath(path);

    // A thin highlight under the top edge gives the face some lift.
    if (face != Face::Flat) {
        p.setClipPath(path);
        p.setPen(QPen(QColor(255, 255, 255, face == Face::Primary ? 90 : 28), 1));
        // For a rect starting at y 0, r.top() is 0.5 and this line lies at 1.5, filling pixel row
        // 1 just under the edge in row 0.
        p.drawLine(QPointF(r.left() + radius, r.top() + 1),
                   QPointF(r.right() - radius, r.top() + 1));
    }
    if (face == Face::Current) {
        // Second ring inside the first: the current choice reads at a glance.
        p.setClipping(false);
        p.setPen(QPen(
                QColor(Palette::accent.red(), Palette::accent.green(), Palette::accent.blue(), 120),
                1));
        // Without this the ring would be filled with the gradient again and cover the highlight.
        p.setBrush(Qt::NoBrush);
        // One pixel less radius keeps both rings concentric, so 6 outside gives 5 inside.
        p.drawPath(roundedRect(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1), corners));
    }
    p.restore();
}

void drawText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font,
              const QColor &color, int flags)
{
    p.save();
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, flags, text);
    p.restore();
}

// Icon and caption are centred as one block. In a rect 200 wide, a 20 pixel icon, its gap of 7 and
// a 73 pixel text make 100, so the icon starts at 50 and the text at 77. A null icon or an empty
// text drops the gap, and what remains is centred alone.
void drawIconText(QPainter &p, const QRectF &rect, Icon icon, qreal iconSize, const QString &text,
                  const QFont &font, const QColor &iconColor, const QColor &textColor)
{
    const QFontMetricsF fm(font);
    const qreal gap = text.isEmpty() || !icon ? 0 : qRound(iconSize * 0.35);
    const qreal textWidth = fm.horizontalAdvance(text);
    const qreal total = (icon ? iconSize : 0) + gap + textWidth;
    qreal x = qRound(rect.left() + (rect.width() - total) / 2);
    if (icon) {
        const QRectF box(x, qRound(rect.top() + (rect.height() - iconSize) / 2), iconSize,
                         iconSize);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        icon(p, box, iconColor);
        p.restore();
        x += iconSize + gap;
    }
    // The 2 extra pixels keep the text from being clipped at its measured width; being
    // left-aligned, it does not shift.
    drawText(p, QRectF(x, rect.top(), textWidth + 2, rect.height()), text, font, textColor,
             Qt::AlignLeft | Qt::AlignVCenter);
}

// The icon is called without a null test, so one must be given here.
void drawIconOverText(QPainter &p, const QRectF &rect, Icon icon, qreal iconSize,
                      const QString &text, const QFont &font, const QColor &iconColor,
                      const QColor &textColor, qreal gap)
{
    const QFontMetricsF fm(font);
    // Only the capitals' height counts, so descenders hang below the centred block. With a rect
    // 100 high, icon 40, gap 8 and capitals 12, the block is 60, the icon starts at 20 and the
    // baseline lies at 80.
    const qreal textHeight = fm.capHeight();
    const qreal total = iconSize + gap + textHeight;
    const qreal top = qRound(rect.top() + (rect.height() - total) / 2);
    const QRectF box(qRound(rect.center().x() - iconSize / 2), top, iconSize, iconSize);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    icon(p, box, iconColor);
    p.restore();
    // Place the baseline so that the capitals sit exactly below the gap.
    const qreal baseline = top + iconSize + gap + textHeight;
    p.save();
    p.setFont(font);
    p.setPen(textColor);
    const qreal w = fm.horizontalAdvance(text);
    p.drawText(QPointF(qRound(rect.center().x() - w / 2), qRound(baseline)), text);
    p.restore();
}

} // namespace Art
