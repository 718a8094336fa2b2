#include "mapperfixture.h"
#include "rvframetext.h"
#include "rvtextmapper.h"

#include <QSignalSpy>
#include <QtTest>

using namespace MapperFixture;

namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb green = qRgb(0, 255, 0);

// Pixels of the given colour in a rectangle of the image (clipped to it).
int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) == colour)
                ++count;
        }
    }
    return count;
}

bool hasInk(const QImage &image, const QRect &area, QRgb background)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

QRgb rgb(const QColor &colour)
{
    return colour.rgb();
}

// The band of the information image that a text on the given baseline occupies, as the
// mapper drew it and as the text alone looks in the same font on the same background.
QImage drawnInfoBand(const RvTextMapper &mapper, int baseline)
{
    const int ascent = QFontMetrics(mapper.infoPainter.font()).ascent();
    return mapper.infoImage.copy(0, baseline - ascent, mapper.infoImage.width(), ascent + 1);
}

QImage expectedInfoBand(const RvTextMapper &mapper, const QString &text, int baseline)
{
    QImage image(mapper.infoImage.size(), mapper.infoImage.format());
    image.fill(mapper.bgColor.darker(200));
    {
        QPainter painter(&image);
        painter.setFont(mapper.infoPainter.font());
        painter.setPen(mapper.fgColor.darker(200));
        painter.drawText(10, baseline, text);
    }
    const int ascent = QFontMetrics(mapper.infoPainter.font()).ascent();
    return image.copy(0, baseline - ascent, image.width(), ascent + 1);
}

} // namespace

class tst_TextMapperRender : public QObject
{
    Q_OBJECT

private slots:
    void renderBeforeLayout();
    void visibleLines();
    void lineCrossingTheBottomEdgeIsDrawn();
    void noLinesDrawn_data();
    void noLinesDrawn();
    void progressMarker_data();
    void progressMarker();
    void cueArrow();
    void mirroring_data();
    void mirroring();
    void mirroredArrowAndMarker_data();
    void mirroredArrowAndMarker();
    void panelColoursAreDarkened();
    void panelTexts_data();
    void panelTexts();
    void elapsedTimeFollowsTheClock();
    void directionSymbols_data();
    void directionSymbols();
    void panelOffLeavesPanelImagesAlone();
    void clearFrame();
    void pausedPassDrawsOnlyWhatChanged();
};

void tst_TextMapperRender::renderBeforeLayout()
{
    RvTextMapper mapper(1026, 770);
    QSignalSpy ready(&mapper, &RvTextMapper::textReady);
    mapper.applyMirror(true, true);
    mapper.clearFrame();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 0);
    mapper.renderFrame();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    QVERIFY(mapper.pageImage.isNull() && mapper.miniImage.isNull() && mapper.infoImage.isNull());
    QVERIFY(mapper.displayLines.isEmpty() && mapper.cueLines.isEmpty());
}

void tst_TextMapperRender::visibleLines()
{
    // Lines of growing length tell which display line stands at which baseline.
    auto mapper = make(1026, 770);
    QStringList lines;
    for (int i = 1; i <= 6; ++i)
        lines << QString(i * 4, QLatin1Char('M'));
    layout(mapper.get(), lines);
    mapper->lineHeight = 150;
    mapper->firstLine = -3;
    mapper->scrollY = 100;
    mapper->readingY = 1000; // arrow out of the way
    mapper->renderFrame();
    const QImage &page = mapper->pageImage;
    const int mWidth = mapper->fontMetrics.horizontalAdvance(QStringLiteral("MMMM"));
    for (const int blank : {100, 250, 400})
        QVERIFY2(!hasInk(page, QRect(0, blank - 30, 1000, 30), black),
                 qPrintable(QString::number(blank)));
    // Display line 0 (4 letters) at 550, line 1 (8 letters) at 700.
    QVERIFY(hasInk(page, QRect(25, 520, mWidth, 30), black));
    QVERIFY(!hasInk(page, QRect(25 + mWidth + 5, 520, mWidth, 30), black));
    QVERIFY(hasInk(page, QRect(25 + mWidth + 5, 670, mWidth - 10, 30), black));
    QVERIFY(!hasInk(page, QRect(25 + 2 * mWidth + 5, 670, mWidth, 30), black));
}

void tst_TextMapperRender::lineCrossingTheBottomEdgeIsDrawn()
{
    // A font tall enough for a line whose baseline lies below the page to reach into it: line
    // 2 at 850 (its top 700 above the bottom edge at 770) shows its upper part.
    auto mapper = make(1026, 770, font(120));
    layout(mapper.get(), {"M", "M", "M", "M"});
    mapper->lineHeight = 150;
    mapper->firstLine = -3;
    mapper->scrollY = 100;
    mapper->readingY = 1000; // arrow out of the way
    mapper->renderFrame();
    QVERIFY(mapper->fontMetrics.ascent() > 850 - 770 + 10);
    // "M" has no descender: below line 1's baseline at 700 only line 2 can leave ink.
    QVERIFY(hasInk(mapper->pageImage, QRect(25, 760, 200, 10), black));
}

void tst_TextMapperRender::noLinesDrawn_data()
{
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("scrollY");
    QTest::newRow("below the bottom edge") << 0 << 770 + 150;
    QTest::newRow("past the last line") << 20 << 100;
}

void tst_TextMapperRender::noLinesDrawn()
{
    QFETCH(int, firstLine);
    QFETCH(int, scrollY);
    auto mapper = twentyLines();
    mapper->firstLine = firstLine;
    mapper->scrollY = scrollY;
    mapper->readingY = 2000;
    mapper->renderFrame();
    // Only the progress marker's column may hold anything.
    QVERIFY(!hasInk(mapper->pageImage, QRect(0, 0, mapper->textWidth - 11, 770), black));
}

void tst_TextMapperRender::progressMarker_data()
{
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("top"); // of the square; INT_MIN when wholly above the page
    // (210 / 150 - 2) * 770 / 20 = -23.1: top edge -23, so nothing shows.
    QTest::newRow("above the page") << 150 << -2 << INT_MIN;
    // (298 / 150 - 2) * 770 / 20 = -0.51: truncated to 0, not -1.
    QTest::newRow("truncated toward zero") << 62 << -2 << 0;
    // (210 / 150 + 8) * 770 / 20 = 361.9
    QTest::newRow("middle") << 150 << 8 << 361;
}

void tst_TextMapperRender::progressMarker()
{
    QFETCH(int, scrollY);
    QFETCH(int, firstLine);
    QFETCH(int, top);
    auto mapper = twentyLines();
    mapper->scrollY = scrollY;
    mapper->firstLine = firstLine;
    mapper->renderFrame();
    const QImage &page = mapper->pageImage;
    const int left = mapper->textWidth - 10;
    const QRect column(left, 0, 11, 770);
    if (top == INT_MIN) {
        QCOMPARE(countColour(page, column, green), 0);
        return;
    }
    // Filled with the cue colour and outlined with the text colour (the right-hand outline
    // falls on the first column past the text area).
    QCOMPARE(countColour(page, column, green), 81);
    QCOMPARE(page.pixel(left + 5, top + 5), green);
    QCOMPARE(page.pixel(left + 5, top), white);
    QCOMPARE(page.pixel(left + 5, top + 10), white);
    QCOMPARE(page.pixel(left, top + 5), white);
}

void tst_TextMapperRender::cueArrow()
{
    auto mapper = make(1026, 770);
    layout(mapper.get(), {""}, true);
    mapper->renderFrame();
    const QImage &page = mapper->pageImage;
    const int tipY = mapper->readingY + 25;
    QCOMPARE(page.pixel(10, tipY), green);
    QCOMPARE(page.pixel(20, tipY), green);
    QCOMPARE(page.pixel(10, tipY - 12), black); // outside the 45 degree wedge
    QCOMPARE(page.pixel(30, tipY), black); // beyond the tip
    QCOMPARE(countColour(page, QRect(0, 0, 60, 770), green),
             countColour(page, QRect(0, mapper->readingY, 51, 51), green));

    // The miniature shows it shrunk, in the darkened colour.
    const double ratio = double(mapper->helperWidth) / mapper->textWidth;
    const QPoint shrunk(int(10 * ratio), int(tipY * ratio));
    QCOMPARE(mapper->miniImage.pixel(shrunk), rgb(QColor(0, 255, 0).darker(200)));
}

void tst_TextMapperRender::mirroring_data()
{
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    QTest::addColumn<QPoint>("lands");
    QTest::newRow("none") << false << false << QPoint(25, 400);
    QTest::newRow("horizontal") << true << false << QPoint(845, 400);
    QTest::newRow("vertical") << false << true << QPoint(25, 369);
    QTest::newRow("both") << true << true << QPoint(844, 369);
}

void tst_TextMapperRender::mirroring()
{
    QFETCH(bool, h);
    QFETCH(bool, v);
    QFETCH(QPoint, lands);
    auto mapper = make(870, 770);
    layout(mapper.get(), {""});
    QCOMPARE(mapper->textWidth, 870);
    mapper->applyMirror(h, v);
    QCOMPARE(mapper->vMirror, v);
    mapper->pageImage.fill(Qt::black);
    mapper->pagePainter.fillRect(QRect(25, 400, 1, 1), Qt::white);
    QCOMPARE(mapper->pageImage.pixel(lands), white);
    QCOMPARE(countColour(mapper->pageImage, mapper->pageImage.rect(), white), 1);

    // The background fill covers the whole text area in every mode.
    mapper->pageImage.fill(Qt::red);
    mapper->renderFrame();
    QCOMPARE(countColour(mapper->pageImage, QRect(0, 0, 870, 770), qRgb(255, 0, 0)), 0);
}

void tst_TextMapperRender::mirroredArrowAndMarker_data()
{
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    QTest::newRow("none") << false << false;
    QTest::newRow("horizontal") << true << false;
    QTest::newRow("vertical") << false << true;
    QTest::newRow("both") << true << true;
}

void tst_TextMapperRender::mirroredArrowAndMarker()
{
    QFETCH(bool, h);
    QFETCH(bool, v);
    auto mapper = twentyLines(870);
    mapper->scrollY = 150;
    mapper->firstLine = 8; // marker top at 361
    mapper->applyMirror(h, v);
    mapper->renderFrame();
    const auto mapX = [&](int x) { return h ? (v ? 869 - x : 870 - x) : x; };
    const auto mapY = [&](int y) { return v ? 769 - y : y; };
    const QImage &page = mapper->pageImage;
    QCOMPARE(page.pixel(mapX(10), mapY(360 + 25)), green);
    QCOMPARE(page.pixel(mapX(30), mapY(360 + 25)), black);
    QCOMPARE(page.pixel(mapX(860 + 5), mapY(361 + 5)), green);
    // The whole arrow lies in its box: rows 360 to 409, or 770 - 50 - 360 to 770 - 1 - 360
    // mirrored vertically; at the left edge, or the right one mirrored horizontally.
    const int boxTop = v ? 770 - 50 - 360 : 360;
    const int boxLeft = h ? mapX(50) : 0;
    QCOMPARE(countColour(page, QRect(boxLeft, 0, 51, 770), green),
             countColour(page, QRect(boxLeft, boxTop, 51, 50), green));
    QVERIFY(countColour(page, QRect(boxLeft, boxTop, 51, 50), green) > 100);
}

void tst_TextMapperRender::panelColoursAreDarkened()
{
    auto mapper = make(1026, 770);
    mapper->bgColor = QColor(200, 100, 50);
    mapper->fgColor = QColor(250, 250, 10);
    layout(mapper.get(), {"text"}, true);
    mapper->renderFrame();
    const QRgb darkBg = rgb(QColor(200, 100, 50).darker(200));
    QCOMPARE(mapper->pageImage.pixel(500, 5), rgb(QColor(200, 100, 50)));
    QCOMPARE(mapper->miniImage.pixel(mapper->miniImage.width() - 2, 2), darkBg);
    QCOMPARE(mapper->infoImage.pixel(mapper->infoImage.width() - 2, 300), darkBg);
    QCOMPARE(mapper->pagePainter.pen().color(), QColor(250, 250, 10));
    QCOMPARE(mapper->infoPainter.pen().color(), QColor(250, 250, 10).darker(200));
    QCOMPARE(mapper->miniPainter.pen().color(), QColor(250, 250, 10).darker(200));
}

void tst_TextMapperRender::panelTexts_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tick");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("speed");
    QTest::newRow("not started") << -1 << 1100 << false << "Speed: 0";
    QTest::newRow("running fast") << -15 << 1 << true << "Speed: 25";
    QTest::newRow("speed 10") << -1 << 101 << true << "Speed: 10";
}

void tst_TextMapperRender::panelTexts()
{
    QFETCH(int, step);
    QFETCH(int, tick);
    QFETCH(bool, started);
    QFETCH(QString, speed);
    auto mapper = make(1026, 770);
    layout(mapper.get(), {"text"}, true);
    mapper->scriptName = QStringLiteral("speech.txt");
    mapper->step = step;
    mapper->tick = tick;
    if (started)
        mapper->startRunning();
    mapper->renderFrame();

    // Each text as it should stand, drawn alone in the same font on the same background.
    QCOMPARE(drawnInfoBand(*mapper, 50), expectedInfoBand(*mapper, speed, 50));
    // Started just now or not at all: no second has passed on the panel's clock.
    QCOMPARE(drawnInfoBand(*mapper, 150), expectedInfoBand(*mapper, "00:00", 150));
    const int nameBaseline = mapper->infoImage.height() - 10;
    QCOMPARE(drawnInfoBand(*mapper, nameBaseline),
             expectedInfoBand(*mapper, "speech.txt", nameBaseline));
}

void tst_TextMapperRender::elapsedTimeFollowsTheClock()
{
    auto mapper = make(1026, 770);
    layout(mapper.get(), {"text"}, true);
    mapper->startRunning();
    // The panel shows whole seconds: let the clock pass one.
    QTRY_VERIFY_WITH_TIMEOUT(mapper->clock.elapsed() >= 1000, 5000);
    const qint64 before = mapper->clock.elapsed();
    mapper->renderFrame();
    const qint64 after = mapper->clock.elapsed();
    const QImage drawn = drawnInfoBand(*mapper, 150);
    QVERIFY(drawn == expectedInfoBand(*mapper, elapsedText(before), 150)
            || drawn == expectedInfoBand(*mapper, elapsedText(after), 150));
    QVERIFY(drawn != expectedInfoBand(*mapper, "00:00", 150));

    // A new layout shows "00:00" until the next start, however long the clock has run.
    layout(mapper.get(), {"text"}, true);
    mapper->renderFrame();
    QVERIFY(mapper->clock.elapsed() >= 1000);
    QCOMPARE(drawnInfoBand(*mapper, 150), expectedInfoBand(*mapper, "00:00", 150));
}

void tst_TextMapperRender::directionSymbols_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tick");
    QTest::newRow("forward") << -1 << 1100;
    QTest::newRow("stopped") << 0 << 1100;
    QTest::newRow("backward") << 1 << 1100;
}

void tst_TextMapperRender::directionSymbols()
{
    QFETCH(int, step);
    QFETCH(int, tick);
    auto mapper = make(1026, 770);
    layout(mapper.get(), {"text"}, true);
    mapper->step = step;
    mapper->tick = tick;
    mapper->renderFrame();
    const QImage &info = mapper->infoImage;
    const QRgb cue = rgb(QColor(0, 255, 0).darker(200));
    // The forward wedge is wide at its top (y 77) and comes to a point at (50, 100); the
    // backward one the other way round; the circle is alike at both.
    const int top = countColour(info, QRect(25, 77, 51, 1), cue);
    const int bottom = countColour(info, QRect(25, 98, 51, 1), cue);
    if (step < 0) {
        QVERIFY2(top > bottom + 8, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
    } else if (step > 0) {
        QVERIFY2(bottom > top + 8, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
    } else {
        QVERIFY(top > 4 && bottom > 4);
        QVERIFY(qAbs(top - bottom) <= 3);
    }
    QCOMPARE(countColour(info, QRect(0, 0, info.width(), 74), cue), 0);
    QCOMPARE(countColour(info, QRect(0, 102, info.width(), info.height()), cue), 0);
    QCOMPARE(speedText(step, tick), QStringLiteral("Speed: 0"));
}

void tst_TextMapperRender::panelOffLeavesPanelImagesAlone()
{
    auto mapper = make(1026, 770);
    layout(mapper.get(), {"text"}, false);
    mapper->step = -3;
    mapper->startRunning();
    mapper->renderFrame();
    QVERIFY(mapper->miniImage.isNull() && mapper->infoImage.isNull());
    QVERIFY(!mapper->miniPainter.isActive() && !mapper->infoPainter.isActive());

    // With the panel flag set but no new layout the images are still empty: nothing to draw.
    mapper->setPromptHelper(true);
    mapper->renderFrame();
    mapper->clearFrame();
    QVERIFY(mapper->miniImage.isNull() && mapper->infoImage.isNull());
}

void tst_TextMapperRender::clearFrame()
{
    auto mapper = twentyLines();
    mapper->promptHelper = true;
    layout(mapper.get(), numberedLines(20), true);
    mapper->toTop();
    QCoreApplication::processEvents();
    QSignalSpy ready(mapper.get(), &RvTextMapper::textReady);
    mapper->bgColor = QColor(10, 20, 30);
    mapper->clearFrame();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 0);
    const QRect text(0, 0, mapper->textWidth, 770);
    QCOMPARE(countColour(mapper->pageImage, text, rgb(QColor(10, 20, 30))), text.width() * 770);
    const QRgb dark = rgb(QColor(10, 20, 30).darker(200));
    QCOMPARE(countColour(mapper->miniImage, mapper->miniImage.rect(), dark),
             mapper->miniImage.width() * mapper->miniImage.height());
    QCOMPARE(countColour(mapper->infoImage, mapper->infoImage.rect(), dark),
             mapper->infoImage.width() * mapper->infoImage.height());
}

void tst_TextMapperRender::pausedPassDrawsOnlyWhatChanged()
{
    auto mapper = make(1026, 770);
    layout(mapper.get(), numberedLines(20), true);
    mapper->toTop();
    const RvTextMapper::FrameChanges first = mapper->takeChanges();
    QCOMPARE(first.page, mapper->pageImage.rect());
    QCOMPARE(first.mini, mapper->miniImage.rect());
    QCOMPARE(first.info, mapper->infoImage.rect());

    // Nothing moved and the clock has not started: a paused pass leaves every pixel and has
    // nothing to repaint.
    const QList<QImage> before{mapper->pageImage.copy(), mapper->miniImage.copy(),
                               mapper->infoImage.copy()};
    mapper->runPass();
    RvTextMapper::FrameChanges changes = mapper->takeChanges();
    QVERIFY(changes.page.isNull() && changes.mini.isNull() && changes.info.isNull());
    QCOMPARE(mapper->pageImage, before.at(0));
    QCOMPARE(mapper->miniImage, before.at(1));
    QCOMPARE(mapper->infoImage, before.at(2));

    // A move while paused (a step, the reading line) shows in the page and the miniature.
    mapper->scrollY += 7;
    mapper->runPass();
    changes = mapper->takeChanges();
    QCOMPARE(changes.page, mapper->pageImage.rect());
    QCOMPARE(changes.mini, mapper->miniImage.rect());
    QVERIFY(changes.info.isNull());
    const QImage moved = mapper->pageImage.copy();
    mapper->drawFrameDirect();
    QCOMPARE(moved, mapper->pageImage);
    mapper->takeChanges();

    // The clock, once a second: only its row of the information image.
    mapper->startRunning();
    mapper->pause();
    mapper->runPass();
    mapper->takeChanges();
    const QString shown = elapsedText(mapper->clock.elapsed());
    QTRY_VERIFY_WITH_TIMEOUT(elapsedText(mapper->clock.elapsed()) != shown, 3000);
    const QString next = elapsedText(mapper->clock.elapsed());
    mapper->runPass();
    changes = mapper->takeChanges();
    QVERIFY(changes.page.isNull() && changes.mini.isNull());
    const int ascent = QFontMetrics(mapper->infoPainter.font()).ascent();
    QVERIFY2(changes.info.contains(QRect(0, 150 - ascent, mapper->infoImage.width(), ascent)),
             qPrintable(QStringLiteral("%1").arg(changes.info.height())));
    QVERIFY(changes.info.height() < 2 * ascent);
    const QImage drawn = drawnInfoBand(*mapper, 150);
    QVERIFY(drawn == expectedInfoBand(*mapper, next, 150)
            || drawn == expectedInfoBand(*mapper, elapsedText(mapper->clock.elapsed()), 150));
}

QTEST_MAIN(tst_TextMapperRender)
#include "tst_textmapper_render.moc"
