// The frame drawn from cached line images must be the frame drawn directly: every pixel of
// the page, the miniature and the information image within 2 per channel (antialiased edges
// may round differently once blended through a line image), after any change of position,
// mirroring, panel, colour, font or script since the lines were cached.
#include "mapperfixture.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>

namespace {

struct FrameState
{
    bool panel = true;
    bool h = false;
    bool v = false;
    int firstLine = 3;
    int scrollY = 150;
    QColor fg = QColor(255, 255, 255);
    QColor bg = QColor(0, 0, 0);
    QColor cue = QColor(0, 255, 0);
    QFont font = MapperFixture::font(133);
    int script = 0;
};

QStringList script(int which)
{
    if (which == 0) {
        return {
                QStringLiteral(
                        "*Good evening, and welcome to the show. Tonight we have a remarkable "
                        "story to tell."),
                QString(),
                QStringLiteral(
                        "    Indented: Ærøskøbing, Ångström, naïve façade, jalapeño, Zürich."),
                QStringLiteral("Averylongwordwithoutanyblankthatmustbebrokeninsideitself,really."),
                QStringLiteral("*Quotes \"like this\", (brackets) [and] {braces}; q? y! g, j; Wj."),
                QString(),
                QStringLiteral("\tTabbed line.\tAnd more * cue marks * here."),
                QStringLiteral("Short."),
                QStringLiteral("The end of the script comes after a few more words of text."),
        };
    }
    if (which == 2) {
        // Letters under many stacked marks: their ink reaches lines above and below their own.
        const QString above = QString(12, QChar(0x0301));
        const QString below = QString(12, QChar(0x0323));
        return {
                QStringLiteral("An ordinary line to begin with."),
                QStringLiteral("Tall A") + above + QStringLiteral(" and e") + above
                        + QStringLiteral("."),
                QStringLiteral("A line between them, Wj."),
                QStringLiteral("Deep g") + below + QStringLiteral(" and q") + below
                        + QStringLiteral("."),
                QStringLiteral("Both: x") + above + below + QStringLiteral(" end."),
                QStringLiteral("And an ordinary last line."),
        };
    }
    return {
            QStringLiteral("A different script altogether, laid out afresh."),
            QStringLiteral("*With its own lines: 0123456789 ~ @ # % & _ | < >"),
            QStringLiteral("Short."),
    };
}

// Lays out again only when what the layout depends on changed, as loading a script does.
void apply(RvTextMapper &m, const FrameState &s, bool layout)
{
    RvStateLocker lock(m.stateLock);
    if (layout) {
        m.promptFont = s.font;
        m.fontMetrics = QFontMetrics(s.font);
        m.inputLines = script(s.script);
        m.setPromptHelper(s.panel);
        m.layoutText();
    }
    m.applyMirror(s.h, s.v);
    m.fgColor = s.fg;
    m.bgColor = s.bg;
    m.cueColor = s.cue;
    m.firstLine = s.firstLine < 0 ? m.lineCount + s.firstLine : s.firstLine;
    m.scrollY = s.scrollY;
}

// The largest difference of any channel, and where it is.
int maxDifference(const QImage &a, const QImage &b, QPoint *where)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = qMax(
                    qMax(qAbs(qRed(ra[x]) - qRed(rb[x])), qAbs(qGreen(ra[x]) - qGreen(rb[x]))),
                    qMax(qAbs(qBlue(ra[x]) - qBlue(rb[x])), qAbs(qAlpha(ra[x]) - qAlpha(rb[x]))));
            if (d > worst) {
                worst = d;
                *where = QPoint(x, y);
            }
        }
    }
    return worst;
}

// How far above its baseline the text's ink reaches, read off a drawing of it.
int inkAbove(const QFont &font, const QString &text)
{
    const int height = 8 * QFontMetrics(font).height();
    QImage image(4000, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(0, height / 2, text);
    painter.end();
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) != 0; }))
            return height / 2 - y;
    }
    return 0;
}

// Differences that antialiasing may bring; anything more is a wrong pixel.
const int tolerance = 2;

void compareFrames(const QList<QImage> &direct, const RvTextMapper &m, const char *pass)
{
    const QImage cached[] = {m.pageImage, m.miniImage, m.infoImage};
    const char *names[] = {"page", "miniature", "information"};
    for (int i = 0; i < 3; ++i) {
        QPoint where;
        const int d = maxDifference(direct.at(i), cached[i], &where);
        QVERIFY2(d <= tolerance,
                 qPrintable(QStringLiteral("%1 %2: difference %3 at (%4, %5)")
                                    .arg(QLatin1String(pass), QLatin1String(names[i]))
                                    .arg(d)
                                    .arg(where.x())
                                    .arg(where.y())));
    }
}

} // namespace

Q_DECLARE_METATYPE(FrameState)

class tst_LineCache : public QObject
{
    Q_OBJECT

private slots:
    void matchesDirectRender_data();
    void matchesDirectRender();
};

void tst_LineCache::matchesDirectRender_data()
{
    QTest::addColumn<FrameState>("to");

    auto with = [](auto change) {
        FrameState s;
        change(s);
        return s;
    };
    QTest::newRow("unchanged") << FrameState();
    QTest::newRow("one pixel up") << with([](FrameState &s) { s.scrollY = 149; });
    QTest::newRow("odd position") << with([](FrameState &s) {
        s.firstLine = 7;
        s.scrollY = 61;
    });
    QTest::newRow("first line cut by the top edge") << with([](FrameState &s) { s.scrollY = 40; });
    QTest::newRow("blank lines above the script") << with([](FrameState &s) {
        s.firstLine = -3;
        s.scrollY = 100;
    });
    QTest::newRow("last lines, page half empty") << with([](FrameState &s) {
        s.firstLine = -2;
        s.scrollY = 300;
    });
    for (const auto &mode : {std::pair<bool, bool>(true, false), std::pair<bool, bool>(false, true),
                             std::pair<bool, bool>(true, true)}) {
        const QByteArray name =
                QByteArray("mirrored h") + char('0' + mode.first) + 'v' + char('0' + mode.second);
        QTest::newRow(name.constData()) << with([&](FrameState &s) {
            s.h = mode.first;
            s.v = mode.second;
            s.firstLine = 5;
            s.scrollY = 77;
        });
        QTest::newRow((name + ", panel off").constData()) << with([&](FrameState &s) {
            s.h = mode.first;
            s.v = mode.second;
            s.panel = false;
        });
    }
    QTest::newRow("panel off") << with([](FrameState &s) { s.panel = false; });
    QTest::newRow("text colour") << with([](FrameState &s) { s.fg = QColor(255, 200, 0); });
    QTest::newRow("background colour") << with([](FrameState &s) { s.bg = QColor(0, 0, 128); });
    QTest::newRow("cue colour") << with([](FrameState &s) { s.cue = QColor(255, 0, 255); });
    QTest::newRow("all colours, mirrored") << with([](FrameState &s) {
        s.fg = QColor(20, 20, 20);
        s.bg = QColor(250, 250, 210);
        s.cue = QColor(200, 0, 0);
        s.h = s.v = true;
    });
    QTest::newRow("small font, cached glyphs")
            << with([](FrameState &s) { s.font = MapperFixture::font(40); });
    QTest::newRow("small font, mirrored h1v1") << with([](FrameState &s) {
        s.font = MapperFixture::font(40);
        s.h = s.v = true;
    });
    QTest::newRow("italic bold underlined font") << with([](FrameState &s) {
        s.font.setItalic(true);
        s.font.setBold(true);
        s.font.setUnderline(true);
        s.h = true;
    });
    for (const bool mirrored : {false, true}) {
        // Mirrored vertically the marks reach into the lines below.
        QTest::newRow(mirrored ? "stacked marks reaching lines below (mirrored h1v1)"
                               : "stacked marks reaching lines above")
                << with([&](FrameState &s) {
                       // Its marks stack; in Liberation Sans they would only overlap.
                       s.font = MapperFixture::font(133, QStringLiteral("DejaVu Sans"));
                       s.script = 2;
                       s.firstLine = 0;
                       s.h = s.v = mirrored;
                   });
    }
    QTest::newRow("another script, same lines' places") << with([](FrameState &s) {
        s.script = 1;
        s.firstLine = 0;
    });
}

void tst_LineCache::matchesDirectRender()
{
    QFETCH(FrameState, to);

    // Cache the lines of the usual frame first, then change to the row's state: whatever
    // the change leaves in the cache must not show.
    auto m = MapperFixture::make(1026, 770);
    const FrameState from;
    apply(*m, from, true);
    m->drawFrameCached();

    const bool relayout =
            to.panel != from.panel || to.font != from.font || to.script != from.script;
    apply(*m, to, relayout);
    QVERIFY(m->lineCount > 0);
    if (to.script == 2) // the fixture's point: ink reaching over two lines above its own
        QVERIFY(inkAbove(to.font, script(2).at(1)) > 2 * QFontMetrics(to.font).height());

    RvStateLocker lock(m->stateLock);
    m->drawFrameDirect();
    const QList<QImage> direct{m->pageImage.copy(), m->miniImage.copy(), m->infoImage.copy()};

    m->drawFrameCached();
    compareFrames(direct, *m, "first cached frame");
    if (QTest::currentTestFailed())
        return;
    m->drawFrameCached(); // every line from the cache now
    compareFrames(direct, *m, "second cached frame");
}

QTEST_MAIN(tst_LineCache)
#include "tst_linecache.moc"
