// velora_artgen: draws the program's artwork and writes the named-image and named-data tables
// as a C++ source. Run at build time on the offscreen platform:
//   velora_artgen <output.cpp> <license.html> [--sheet <contact-sheet.png>]
// The contact sheet shows every picture at 1:1 with its name, for checking the art by eye.

#include "artstyle.h"
#include "artwork.h"
#include "tablewriter.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>

namespace {

QImage contactSheet(const QList<Picture> &pictures)
{
    constexpr int width = 1100, margin = 16, labelHeight = 16;
    // Shelf packing: pictures left to right, a new row when the next one does not fit.
    struct Slot
    {
        QPoint pos;
        const Picture *picture;
    };
    QList<Slot> cells;
    int x = margin, y = margin, rowHeight = 0;
    for (const Picture &pic : pictures) {
        const int w = qMax(pic.image.width(), 70);
        if (x + w + margin > width) {
            x = margin;
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        }
        cells.append({ QPoint(x, y), &pic });
        x += w + margin;
        rowHeight = qMax(rowHeight, pic.image.height());
    }
    const int height = y + rowHeight + labelHeight + margin;

    QImage sheet(width, height, QImage::Format_RGB32);
    QPainter p(&sheet);
    // A checkerboard shows which parts of a picture are transparent.
    for (int cy = 0; cy < height; cy += 8) {
        for (int cx = 0; cx < width; cx += 8)
            p.fillRect(cx, cy, 8, 8, ((cx + cy) / 8) % 2 ? QColor(0x5a, 0x5a, 0x5a) : QColor(0x6a, 0x6a, 0x6a));
    }
    p.setFont(Art::font(10, false));
    for (const Slot &s : cells) {
        p.drawImage(s.pos, s.picture->image);
        p.setPen(Qt::white);
        p.drawText(s.pos + QPoint(0, s.picture->image.height() + 12),
                   s.picture->name + (s.picture->alpha ? QStringLiteral(" (a)") : QString()));
    }
    return sheet;
}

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
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--sheet"))) {
        std::fprintf(stderr, "usage: velora_artgen <output.cpp> <license.html> [--sheet <png>]\n");
        return 2;
    }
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
    const QList<DataItem> data { { "license.html", license.readAll() } };

    const QList<Picture> pictures = drawArtwork();
    if (!writeFile(args[1], writeTables(pictures, data))) {
        std::fprintf(stderr, "velora_artgen: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    if (args.size() == 5 && !contactSheet(pictures).save(args[4])) {
        std::fprintf(stderr, "velora_artgen: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
