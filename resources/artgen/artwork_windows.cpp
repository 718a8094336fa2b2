#include "artstyle.h"
#include "artwork.h"
#include "editorlayout.h"
#include "queuelayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

using namespace Art;

namespace {

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

void fillBackdrop(QPainter &p, const QRect &r)
{
    QLinearGradient base(r.topLeft(), r.bottomLeft());
    base.setColorAt(0, QColor(0x16, 0x1a, 0x21));
    base.setColorAt(1, Palette::deep);
    p.fillRect(r, base);
    // A faint warm glow from the upper left, the accent's only use on large areas.
    QRadialGradient glow(QPointF(r.left() + r.width() * 0.15, r.top()), r.width() * 0.8);
    glow.setColorAt(0, withAlpha(Palette::accent, 34));
    glow.setColorAt(1, withAlpha(Palette::accent, 0));
    p.fillRect(r, glow);
}

void drawCard(QPainter &p, const QRect &r, qreal radius = 6)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::panelEdge, 1));
    p.setBrush(Palette::panel);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

// Small spaced capitals that name a group, with an accent tick before them.
void drawCaption(QPainter &p, int x, int y, const QString &text, int flags = Qt::AlignLeft)
{
    const QFont f = font(9, true, 1.2);
    const QFontMetrics fm(f);
    int left = x;
    if (flags & Qt::AlignHCenter)
        left = x - (fm.horizontalAdvance(text) + 6) / 2;
    p.fillRect(QRect(left, y + 2, 2, 7), Palette::accent);
    p.setFont(f);
    p.setPen(Palette::textDim);
    p.drawText(QPoint(left + 6, y + 9), text);
}

void drawSeparator(QPainter &p, int x1, int x2, int y)
{
    p.fillRect(QRect(x1, y, x2 - x1, 1), Palette::panelEdge);
}

// Text lines of a prompter screen with the reading-line arrow: the product's motif.
void drawPrompterMotif(QPainter &p, const QRectF &area, int lines)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal pitch = area.height() / lines;
    const qreal thickness = qMax<qreal>(2, pitch * 0.36);
    const int reading = lines / 2;
    static const qreal lengths[] = {0.92, 0.78, 1.0, 0.64, 0.86, 0.97, 0.7, 0.9, 0.58, 0.82};
    for (int i = 0; i < lines; ++i) {
        const qreal y = area.top() + i * pitch + (pitch - thickness) / 2;
        const qreal len = (area.width() - pitch) * lengths[i % 10];
        // Lines fade out towards the top and bottom, as on a scrolling screen.
        const qreal distance = qAbs(i - reading) / qreal(reading + 1);
        QColor c = i == reading ? Palette::text : Palette::textDim;
        c.setAlphaF(i == reading ? 1.0 : 0.75 * (1 - distance));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(area.left() + pitch, y, len, thickness), thickness / 2,
                          thickness / 2);
    }
    const qreal cy = area.top() + reading * pitch + pitch / 2;
    const qreal h = pitch * 0.8;
    QPainterPath arrow;
    arrow.moveTo(area.left(), cy - h / 2);
    arrow.lineTo(area.left() + pitch * 0.7, cy);
    arrow.lineTo(area.left(), cy + h / 2);
    arrow.closeSubpath();
    p.setBrush(Palette::accent);
    p.drawPath(arrow);
    p.restore();
}

void drawWordmark(QPainter &p, const QPointF &baseline, int pixelSize)
{
    QFont f = font(pixelSize, true, -pixelSize * 0.02);
    p.setFont(f);
    p.setPen(Palette::text);
    p.drawText(baseline, QStringLiteral("Velora"));
    // The accent dot after the name.
    const QFontMetricsF fm(f);
    const qreal d = pixelSize * 0.16;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::accent);
    p.drawEllipse(QRectF(baseline.x() + fm.horizontalAdvance(QStringLiteral("Velora")) + d * 0.4,
                         baseline.y() - d, d, d));
    p.restore();
}

// The splash and about windows' picture before its content: the backdrop under an accent rule.
QImage windowPicture()
{
    QImage image = canvas(400, 300);
    QPainter p(&image);
    fillBackdrop(p, image.rect());
    p.fillRect(QRect(0, 0, 400, 3), Palette::accent);
    return image;
}

// The splash and about windows' last line under a rule, from x1 to x2: a note on the left and
// how to close the window on the right.
void drawFooter(QPainter &p, int x1, int x2, const QString &note)
{
    drawSeparator(p, x1, x2, 250);
    p.setFont(font(11, false));
    p.setPen(Palette::textDim);
    const QRectF line(x1, 256, x2 - x1, 30);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, note);
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Click to close"));
}

} // namespace

QImage drawSplash()
{
    QImage image = windowPicture();
    QPainter p(&image);

    drawWordmark(p, QPointF(32, 132), 58);
    p.setFont(font(12, true, 3));
    p.setPen(Palette::accent);
    p.drawText(QPointF(35, 158), QStringLiteral("TELEPROMPTER"));
    p.setFont(font(13, false));
    p.setPen(Palette::textDim);
    p.drawText(QPointF(35, 182), QStringLiteral("Version 2.1"));

    drawPrompterMotif(p, QRectF(262, 62, 108, 176), 11);

    drawFooter(p, 32, 368, QStringLiteral("Queue  \u00b7  Edit  \u00b7  Prompt"));
    return image;
}

QImage drawAbout()
{
    QImage image = windowPicture();
    QPainter p(&image);

    drawWordmark(p, QPointF(30, 70), 40);
    p.setFont(font(11, true, 2.4));
    p.setPen(Palette::accent);
    p.drawText(QPointF(32, 92), QStringLiteral("TELEPROMPTER"));
    p.setFont(font(12, false));
    p.setPen(Palette::textDim);
    p.drawText(QRectF(200, 50, 170, 44), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("Version 2.1"));

    drawSeparator(p, 30, 370, 108);
    p.setFont(font(13, false));
    p.setPen(Palette::text);
    p.drawText(QRectF(30, 120, 340, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("A desktop teleprompter for presenters and the operators "
                              "who prompt for them. Queue and edit your scripts, then "
                              "prompt them full screen with smooth scrolling, mirroring, "
                              "cue marks and a prompt-helper panel."));
    p.setFont(font(11, false));
    p.setPen(Palette::textDim);
    p.drawText(QRectF(30, 214, 340, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("While prompting: Space runs and pauses, Esc shows the menu."));

    drawFooter(p, 30, 370, QStringLiteral("Built with Qt 6"));
    return image;
}

QImage drawIcon16()
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::accent);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    // Three script lines with the reading arrow on the middle one.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(7, 4, 6, 2), Palette::onAccent);
    p.fillRect(QRect(7, 7, 6, 2), Palette::onAccent);
    p.fillRect(QRect(7, 10, 4, 2), Palette::onAccent);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(3, 5);
    arrow.lineTo(6, 8);
    arrow.lineTo(3, 11);
    arrow.closeSubpath();
    p.setBrush(Palette::onAccent);
    p.drawPath(arrow);
    return image;
}

QImage drawQueueBackground()
{
    using namespace QueueLayout;
    QImage image = canvas(windowSize.width(), windowSize.height());
    QPainter p(&image);
    fillBackdrop(p, image.rect());

    drawCard(p, topBar);
    drawCard(p, queueCard);
    drawCard(p, commandCard);
    drawCard(p, sideBar);

    // Top bar: the prompt button, a divider, the appearance row and its caption.
    p.fillRect(QRect(92, 14, 1, 38), Palette::panelEdge);
    drawCaption(p, 257, 48, QStringLiteral("PROMPTING APPEARANCE"), Qt::AlignHCenter);

    // The queue list sits in a recessed well; the load and save pair closes it at the bottom.
    drawCaption(p, 12, 83, QStringLiteral("SCRIPT QUEUE"));
    p.fillRect(list.adjusted(-1, -1, 1, 1), Palette::panelEdge);
    p.fillRect(list, Palette::deep);

    // Commands: a hint, then the groups.
    p.setFont(font(10, false));
    p.setPen(Palette::textDim);
    p.drawText(QRect(217, 82, 192, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Build the queue here. Select a script to edit, move or remove it."));
    drawCaption(p, 224, 119, QStringLiteral("ADD AND REMOVE"));
    drawSeparator(p, 217, 408, 198);
    drawCaption(p, 224, 215, QStringLiteral("ORDER"));
    drawSeparator(p, 217, 408, 289);

    // Side bar: the window commands around the mirror modes.
    drawCaption(p, 463, 96, QStringLiteral("MIRROR"), Qt::AlignHCenter);
    drawSeparator(p, 432, 495, 284);
    drawSeparator(p, 432, 495, 344);

    // The product's name in the free corner under the commands.
    drawWordmark(p, QPointF(222, 372), 30);
    p.setFont(font(9, true, 2.2));
    p.setPen(Palette::textDim);
    p.drawText(QPointF(224, 390), QStringLiteral("TELEPROMPTER  2.1"));
    drawPrompterMotif(p, QRectF(352, 342, 56, 44), 7);
    return image;
}

QImage drawEditorStrip()
{
    // Flat in the editor window's own colour outside the card, so the strip reads as part of
    // the window at any width.
    QImage image = canvas(EditorLayout::stripSize.width(), EditorLayout::stripSize.height(),
                          Palette::deep);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::panelEdge, 1));
    p.setBrush(Palette::panel);
    p.drawPath(roundedRect(QRectF(4.5, -4.5, 371, 57), 6, BottomLeft | BottomRight));
    p.setRenderHint(QPainter::Antialiasing, false);

    // Button groups, in strip coordinates: file, clipboard, undo, cue marks.
    struct Group
    {
        int left, right;
        const char *caption;
    };
    static const Group groups[] = {
            {32, 84, "FILE"},
            {90, 200, "CLIPBOARD"},
            {206, 258, "EDIT"},
            {264, 349, "CUE MARKS"},
    };
    for (const Group &g : groups)
        drawCaption(p, (g.left + g.right) / 2, 37, QString::fromLatin1(g.caption),
                    Qt::AlignHCenter);
    for (const int x : {87, 203, 261})
        p.fillRect(QRect(x, 5, 1, 42), Palette::panelEdge);
    return image;
}
