// velora_artgen: draws the program's artwork and writes the named-image and named-data tables
// as a C++ source. Run at build time on the offscreen platform:
//   velora_artgen <output.cpp> <license.html> [--sheet <contact-sheet.png>]
// The contact sheet shows every picture at 1:1 with its name, for checking the art by eye.

#include "artstyle.h"
#include "artwork.h"
#include "editorlayout.h"
#include "queuelayout.h"
#include "tablewriter.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>

namespace {

// The reference points into the caller's list, so it holds only while that list lives unchanged. A
// missing name ends the program in qFatal, so no return follows the loop.
const QImage &pictureNamed(const QList<Picture> &pictures, const QString &name)
{
    for (const Picture &pic : pictures) {
        if (pic.name == name)
            return pic.image;
    }
    qFatal("artgen: no picture %s", qPrintable(name));
}

// The pictures put together as the windows show them, to check that they line up.
QList<Picture> previews(const QList<Picture> &pictures)
{
    // QImage shares pixels until one copy is written to, so painting the preview leaves the
    // table's ui_bg as it was.
    QImage queue =
            pictureNamed(pictures, QStringLiteral("ui_bg")).convertToFormat(QImage::Format_RGB32);
    QPainter q(&queue);
    for (const QueueLayout::Place &place : QueueLayout::places) {
        QString name = QString::fromLatin1(place.name);
        // Mirror pictures carry a suffix that the place names lack. ui_h0v0 becomes ui_h0v0_1, the
        // current look, and ui_h1v0 becomes ui_h1v0_0, so the preview shows mirroring switched
        // off.
        if (name.startsWith(QLatin1String("ui_h0")) || name.startsWith(QLatin1String("ui_h1")))
            name += name == QLatin1String("ui_h0v0") ? QStringLiteral("_1") : QStringLiteral("_0");
        // Must come before the picture, whose transparent wells let this colour through; opaque
        // pictures cover it.
        q.fillRect(place.rect, QColor(0, 140, 90)); // the colour buttons' colour
        q.drawImage(place.rect.topLeft(), pictureNamed(pictures, name));
    }
    q.fillRect(QueueLayout::list, Qt::white);
    q.end();

    // Left to right as on screen, which differs from table order. The widths add up to 89 + 74 +
    // 44 + 76 + 89 = 372, within the 420 pixel view.
    const char *bar[] = {"ui_prev_script", "ui_top_script", "ui_menu", "ui_bottom_script",
                         "ui_next_script"};
    QImage view(420, 70, QImage::Format_RGB32);
    view.fill(Qt::black);
    QPainter v(&view);
    int x = 0;
    for (const char *name : bar) {
        const QImage &image = pictureNamed(pictures, QString::fromLatin1(name));
        v.drawImage(x, view.height() - image.height(), image);
        x += image.width();
    }
    v.end();

    // The editor bar of a window at its initial width.
    constexpr int editorWidth = 600;
    QImage editor(editorWidth, 70, QImage::Format_RGB32);
    editor.fill(Art::Palette::deep);
    QPainter e(&editor);
    e.drawImage(EditorLayout::stripX(editorWidth), 0,
                pictureNamed(pictures, QStringLiteral("e_bg")));
    for (const EditorLayout::Button &b : EditorLayout::buttons)
        e.drawImage(EditorLayout::position(b, editorWidth),
                    pictureNamed(pictures, QString::fromLatin1(b.name)));
    e.fillRect(0, EditorLayout::textTop, editorWidth, 10, Art::Palette::well);
    e.end();

    return {{QStringLiteral("preview: queue window"), queue, false},
            {QStringLiteral("preview: pause bar"), view, false},
            {QStringLiteral("preview: editor bar"), editor, false}};
}

// Works in two passes: the first places every picture and so finds the sheet's height, the second
// paints.
QImage contactSheet(const QList<Picture> &table)
{
    const QList<Picture> pictures = table + previews(table);
    constexpr int width = 1100, margin = 16, labelHeight = 16;
    // Shelf packing: pictures left to right, a new row when the next one does not fit.
    struct Slot
    {
        QPoint pos;
        // Points into the local pictures list, which must stay unmodified until painting is done.
        const Picture *picture;
    };
    QList<Slot> cells;
    int x = margin, y = margin, rowHeight = 0;
    for (const Picture &pic : pictures) {
        // Narrow pictures take at least 70 pixels to leave room for the name below. The 16 pixel
        // icon after two 400 pixel pictures starts at x = 848, and the next one at 934.
        const int w = qMax(pic.image.width(), 70);
        if (x + w + margin > width) {
            x = margin;
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        }
        cells.append({QPoint(x, y), &pic});
        x += w + margin;
        rowHeight = qMax(rowHeight, pic.image.height());
    }
    // The loop adds a row's height only when it wraps, so the last row is added here.
    const int height = y + rowHeight + labelHeight + margin;

    // A new QImage has undefined pixels; the checkerboard below covers them all.
    QImage sheet(width, height, QImage::Format_RGB32);
    QPainter p(&sheet);
    // A checkerboard shows which parts of a picture are transparent.
    for (int cy = 0; cy < height; cy += 8) {
        for (int cx = 0; cx < width; cx += 8)
            p.fillRect(cx, cy, 8, 8,
                       ((cx + cy) / 8) % 2 ? QColor(0x5a, 0x5a, 0x5a) : QColor(0x6a, 0x6a, 0x6a));
    }
    p.setFont(Art::font(10, false));
    for (const Slot &s : cells) {
        p.drawImage(s.pos, s.picture->image);
        p.setPen(Qt::white);
        // The point is the text's baseline, 12 pixels under the picture and so inside the 16 pixel
        // label band.
        p.drawText(s.pos + QPoint(0, s.picture->image.height() + 12),
                   s.picture->name + (s.picture->alpha ? QStringLiteral(" (a)") : QString()));
    }
    return sheet;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
// keeps the old output. An error in write makes commit return false, so its result needs no
// separate check.
bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before any font is queried or text painted. It also takes out Qt's own options,
    // so the count below covers only this program's arguments.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--sheet"))) {
        std::fprintf(stderr, "usage: velora_artgen <output.cpp> <license.html> [--sheet <png>]\n");
        return 2;
    }
    // Qt would silently substitute another font, and the labels would change shape and width.
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))) {
        std::fprintf(stderr, "velora_artgen: the font Liberation Sans is not installed "
                             "(Debian package fonts-liberation2)\n");
        return 1;
    }

    QFile license(args[2]);
    if (!license.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velora_artgen: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    const QList<DataItem> data{{"license.html", license.readAll()}};

    const QList<Picture> pictures = drawArtwork();
    if (!writeFile(args[1], writeTables(pictures, data))) {
        std::fprintf(stderr, "velora_artgen: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    // Qt picks the image format from the path's extension.
    if (args.size() == 5 && !contactSheet(pictures).save(args[4])) {
        std::fprintf(stderr, "velora_artgen: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
