#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QString;

// The one look of all pictures: a dark broadcast-console palette with a single amber accent,
// Liberation Sans for every word, rounded button faces.
namespace Art {

namespace Palette {
inline const QColor deep { 0x0f, 0x12, 0x17 }; // window backgrounds
inline const QColor panel { 0x18, 0x1c, 0x23 }; // cards on the background
inline const QColor panelEdge { 0x28, 0x2e, 0x38 };
inline const QColor faceTop { 0x33, 0x3a, 0x46 }; // button faces, top to bottom
inline const QColor faceBottom { 0x26, 0x2b, 0x34 };
inline const QColor faceEdge { 0x46, 0x4e, 0x5c };
inline const QColor text { 0xee, 0xf1, 0xf5 };
inline const QColor textDim { 0x8b, 0x95, 0xa3 };
inline const QColor accent { 0xff, 0xa8, 0x2e };
inline const QColor accentDeep { 0xd9, 0x7e, 0x06 };
inline const QColor onAccent { 0x1a, 0x12, 0x05 };
} // namespace Palette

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
