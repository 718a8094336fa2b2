#include "artstyle.h"
#include "artwork.h"
#include "editorlayout.h"
#include "pictograms.h"
#include "queuelayout.h"

#include <QPainter>
#include <QTransform>

using namespace Art;

namespace {

QRect placeOf(const char *name)
{
    return QueueLayout::place(name).rect;
}

QString labelOf(const char *name)
{
    return QString::fromLatin1(QueueLayout::place(name).label);
}

// The background behind a button, so its rounded corners blend into the window.
QImage backdrop(const QImage &background, const QRect &rect)
{
    return background.copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The start of a button's picture: the background behind its area with the face drawn over it.
QImage buttonFace(const QImage &background, const QRect &area, Face face, qreal radius,
                  int corners = AllCorners)
{
    QImage image = backdrop(background, area);
    QPainter p(&image);
    drawFace(p, QRectF(0, 0, area.width(), area.height()), face, radius, corners);
    return image;
}

// Icons and labels go light on the accent-coloured face.
QColor iconColourOn(Face face)
{
    return face == Face::Primary ? Palette::onAccent : Palette::accent;
}

QColor textColourOn(Face face)
{
    return face == Face::Primary ? Palette::onAccent : Palette::text;
}

struct Label
{
    const char *name;
    Icon icon;
    int corners = AllCorners;
    Face face = Face::Normal;
};

// The queue window's text buttons: icon and label on one line.
Picture textButton(const QImage &background, const Label &label, int fontSize, qreal iconSize)
{
    const QRect place = placeOf(label.name);
    QImage image = buttonFace(background, place, label.face, 4, label.corners);
    QPainter p(&image);
    const QRectF r(0, 0, place.width(), place.height());
    drawIconText(p, r.adjusted(2, 0, -2, 0), label.icon, iconSize, labelOf(label.name),
                 font(fontSize), iconColourOn(label.face), textColourOn(label.face));
    return {QString::fromLatin1(label.name), image, false};
}

// The big square-ish buttons: icon over a label in capitals.
Picture tallButton(const QImage &background, const Label &label, qreal iconSize, int fontSize)
{
    const QRect place = placeOf(label.name);
    QImage image = buttonFace(background, place, label.face, 5, label.corners);
    QPainter p(&image);
    const QRectF r(0, 0, place.width(), place.height());
    drawIconOverText(p, r, label.icon, iconSize, labelOf(label.name), font(fontSize, true, 0.8),
                     iconColourOn(label.face), textColourOn(label.face), 5);
    return {QString::fromLatin1(label.name), image, false};
}

// A colour button: a label and, near its left end, a round well 9 pixels across that is
// transparent, so the button's own background colour (the prompting colour) shows through.
Picture colourButton(const QImage &background, const char *name, int corners)
{
    const QRect place = placeOf(name);
    QImage image = buttonFace(background, place, Face::Normal, 4, corners);
    QPainter p(&image);
    const QRectF r(0, 0, place.width(), place.height());

    const int cx = 11, cy = place.height() / 2; // centre pixel of the well
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0b, 0x0d, 0x11), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx + 0.5, cy + 0.5), 5.6, 5.6);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawEllipse(QPointF(cx + 0.5, cy + 0.5), 6.8, 6.8);
    drawText(p, r.adjusted(20, 0, -3, 0), labelOf(name), font(11), Palette::text);
    p.end();

    // Punch the well: every pixel whose centre lies within the circle.
    for (int y = cy - 4; y <= cy + 4; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = cx - 4; x <= cx + 4; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= 21)
                line[x] = 0;
        }
    }
    return {QString::fromLatin1(name), image, true};
}

// The letter R as the screen would show it in one mirror mode, with the mirror axes dashed.
void drawMirrorGlyph(QPainter &p, const QRectF &box, bool h, bool v, const QColor &glyph,
                     const QColor &axis)
{
    p.save();
    QPen dash(axis, 1, Qt::DashLine);
    dash.setDashPattern({2, 2});
    p.setPen(dash);
    if (h)
        p.drawLine(QPointF(box.center().x(), box.top() - 1),
                   QPointF(box.center().x(), box.bottom() + 1));
    if (v)
        p.drawLine(QPointF(box.left() - 3, box.center().y()),
                   QPointF(box.right() + 3, box.center().y()));
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(h ? -1 : 1, v ? -1 : 1);
    t.translate(-box.center().x(), -box.center().y());
    p.setTransform(t, true);
    QFont f = font(int(box.height() * 1.3));
    p.setFont(f);
    p.setPen(glyph);
    p.drawText(box.adjusted(-4, -4, 4, 4), Qt::AlignCenter, QStringLiteral("R"));
    p.restore();
}

Picture mirrorButton(const QImage &background, const char *mode, bool h, bool v, bool current,
                     bool large)
{
    const QRect place = placeOf(mode);
    // The larger picture is centred on the button's place, one pixel out on every side.
    const QRect area = large ? place.adjusted(-1, -1, 1, 1) : place;
    QImage image = buttonFace(background, area, current ? Face::Current : Face::Normal, 5);
    QPainter p(&image);
    const QRectF r(0, 0, area.width(), area.height());

    const QColor glyph = current ? Palette::accent : Palette::text;
    const QRectF glyphBox(r.center().x() - 7, r.top() + 6, 14, 16);
    drawMirrorGlyph(p, glyphBox, h, v, glyph, current ? Palette::accent : Palette::textDim);
    drawText(p, QRectF(0, r.bottom() - 15, r.width(), 12), labelOf(mode), font(8, true, 0.4),
             current ? Palette::accent : Palette::textDim);
    if (current) {
        // On-air tally: the mode in use.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::accent);
        p.drawEllipse(QPointF(r.right() - 7, r.top() + 7), 2.5, 2.5);
    }
    const QString name = QStringLiteral("%1_%2").arg(QLatin1String(mode)).arg(current ? 1 : 0);
    return {name, image, false};
}

// One segment of the prompting view's pause bar. The five segments stand side by side on the
// screen's bottom edge and read as one bar.
Picture barButton(const char *name, int width, Icon icon, const char *text, bool first, bool accent)
{
    QImage image = canvas(width, 52, Palette::panel);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 52);
    fill.setColorAt(0, Palette::faceTop);
    fill.setColorAt(1, Palette::panel);
    p.fillRect(image.rect(), fill);
    p.fillRect(QRect(0, 0, width, 1), accent ? Palette::accent : Palette::faceEdge);
    if (!first)
        p.fillRect(QRect(0, 8, 1, 36), Palette::faceEdge);
    // The narrow menu segment gets tighter lettering so its word keeps clear of the edges.
    drawIconOverText(p, QRectF(0, 1, width, 51), icon, 18, QString::fromLatin1(text),
                     font(10, true, width < 60 ? 0.3 : 1.0), Palette::accent, Palette::text, 7);
    return {QString::fromLatin1(name), image, false};
}

// The editor's small buttons: pills with transparent corners, legible on any window colour.
Picture pillButton(const char *name, int width, Face face = Face::Normal)
{
    QImage image = canvas(width, 14);
    QPainter p(&image);
    const QRectF r(0, 0, width, 14);
    drawFace(p, r, face, 4);
    drawText(p, r.adjusted(1, 0, -1, 0), QString::fromLatin1(EditorLayout::button(name).label),
             font(10), textColourOn(face));
    return {QString::fromLatin1(name), image, true};
}

} // namespace

QList<Picture> drawQueueButtons(const QImage &bg)
{
    using namespace Pictogram;
    QList<Picture> all;
    all << tallButton(bg, {"ui_prompt", play, AllCorners, Face::Primary}, 16, 10)
        << tallButton(bg, {"ui_quit", power}, 16, 10) << tallButton(bg, {"ui_help", help}, 14, 9)
        << textButton(bg, {"ui_about", info}, 10, 10) << tallButton(bg, {"ui_web", globe}, 14, 9);

    struct Mode
    {
        const char *name;
        bool h, v;
    };
    static const Mode modes[] = {
            {"ui_h0v0", false, false},
            {"ui_h1v0", true, false},
            {"ui_h1v1", true, true},
            {"ui_h0v1", false, true},
    };
    for (const Mode &m : modes) {
        // The current-mode picture of "no mirroring" keeps the common size.
        const bool large = qstrcmp(m.name, "ui_h0v0") != 0;
        all << mirrorButton(bg, m.name, m.h, m.v, false, false)
            << mirrorButton(bg, m.name, m.h, m.v, true, large);
    }

    all << textButton(bg, {"ui_font", fontFace, TopLeft | BottomLeft}, 11, 12)
        << colourButton(bg, "ui_font_color", 0) << colourButton(bg, "ui_bg_color", 0)
        << colourButton(bg, "ui_cue_color", TopRight | BottomRight);

    const Label queue[] = {
            {"ui_add", plus},
            {"ui_paste", clipboard},
            {"ui_remove", minus},
            {"ui_cut", scissors},
            {"ui_move_up", arrowUp},
            {"ui_first", toTop},
            {"ui_move_down", arrowDown},
            {"ui_last", toBottom},
    };
    for (const Label &label : queue)
        all << textButton(bg, label, 11, 10);

    all << textButton(bg, {"ui_load", folder, TopLeft | BottomLeft}, 11, 11)
        << textButton(bg, {"ui_save", disk, TopRight | BottomRight}, 11, 11)
        << textButton(bg, {"ui_edit", pencil, TopLeft | BottomLeft}, 11, 12)
        << textButton(bg, {"ui_new", newPage, TopRight | BottomRight}, 11, 12)
        << textButton(bg, {"ui_settings", gear}, 10, 10);
    return all;
}

QList<Picture> drawViewButtons()
{
    using namespace Pictogram;
    return {
            barButton("ui_menu", 44, menu, "MENU", false, true),
            barButton("ui_top_script", 74, toTop, "TOP", false, false),
            barButton("ui_bottom_script", 76, toBottom, "BOTTOM", false, false),
            barButton("ui_prev_script", 89, previous, "PREVIOUS", true, false),
            barButton("ui_next_script", 89, next, "NEXT", false, false),
    };
}

QList<Picture> drawEditorButtons()
{
    return {
            pillButton("e_save", 52, Face::Primary),
            pillButton("e_save_as", 52),
            pillButton("e_undo", 52),
            pillButton("e_add_cue", 84),
            pillButton("e_no_cue", 84),
            pillButton("e_close", 38),
            pillButton("e_copy", 52),
            pillButton("e_paste", 52),
            pillButton("e_cut", 52),
            pillButton("e_select", 52),
    };
}
