#pragma once

#include "artpalette.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QString;

// The one look of all pictures: the palette of artpalette.h, Liberation Sans for every word,
// rounded button faces.
namespace Art {

QFont font(int pixelSize, bool bold = true, qreal letterSpacing = 0);

// A premultiplied canvas filled with one colour (transparent by default).
QImage canvas(int width, int height, const QColor &fill = Qt::transparent);

enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8, AllCorners = 15 };
QPainterPath roundedRect(const QRectF &rect, qreal radius, int corners = AllCorners);

enum class Face {
    Normal, // raised grey
    Primary, // filled with the accent
    Current, // grey with an accent ring: the active choice
    Flat, // a bar segment without rounding or ring
};
void drawFace(QPainter &p, const QRectF &rect, Face face, qreal radius = 4,
              int corners = AllCorners);

using Icon = void (*)(QPainter &, const QRectF &, const QColor &);

// Icon and label side by side, centred together in rect.
void drawIconText(QPainter &p, const QRectF &rect, Icon icon, qreal iconSize, const QString &text,
                  const QFont &font, const QColor &iconColor, const QColor &textColor);
// Icon above a label, centred in rect.
void drawIconOverText(QPainter &p, const QRectF &rect, Icon icon, qreal iconSize,
                      const QString &text, const QFont &font, const QColor &iconColor,
                      const QColor &textColor, qreal gap = 2);
void drawText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font,
              const QColor &color, int flags = Qt::AlignCenter);

} // namespace Art
