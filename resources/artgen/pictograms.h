/*
 * Declares a set of drawing functions that share one signature, so a caller can hold them as
 * function pointers and pick one per picture.
 */
#pragma once

// Forward declarations are enough because the three types are only passed by reference; a caller
// has to include their Qt headers itself.
class QColor;
class QPainter;
class QRectF;

// Line pictograms drawn into a square box, in one colour, antialiased by the caller's painter.
namespace Pictogram {

// As with the functions below, the painter must already be active on its device. Set the
// antialiasing hint before the call, and wrap the call in save() and restore() if the pen, brush
// or font matters afterwards.
void play(QPainter &p, const QRectF &box, const QColor &color);
void power(QPainter &p, const QRectF &box, const QColor &color);
void help(QPainter &p, const QRectF &box, const QColor &color);
void info(QPainter &p, const QRectF &box, const QColor &color);
void globe(QPainter &p, const QRectF &box, const QColor &color);
void fontFace(QPainter &p, const QRectF &box, const QColor &color);
void plus(QPainter &p, const QRectF &box, const QColor &color);
void minus(QPainter &p, const QRectF &box, const QColor &color);
void clipboard(QPainter &p, const QRectF &box, const QColor &color);
void scissors(QPainter &p, const QRectF &box, const QColor &color);
void arrowUp(QPainter &p, const QRectF &box, const QColor &color);
void arrowDown(QPainter &p, const QRectF &box, const QColor &color);
void toTop(QPainter &p, const QRectF &box, const QColor &color);
void toBottom(QPainter &p, const QRectF &box, const QColor &color);
void folder(QPainter &p, const QRectF &box, const QColor &color);
void disk(QPainter &p, const QRectF &box, const QColor &color);
void pencil(QPainter &p, const QRectF &box, const QColor &color);
void newPage(QPainter &p, const QRectF &box, const QColor &color);
void gear(QPainter &p, const QRectF &box, const QColor &color);
void menu(QPainter &p, const QRectF &box, const QColor &color);
void previous(QPainter &p, const QRectF &box, const QColor &color);
void next(QPainter &p, const QRectF &box, const QColor &color);
void close(QPainter &p, const QRectF &box, const QColor &color);

} // namespace Pictogram
