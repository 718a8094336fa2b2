/*
 * Checks the lookup of compiled-in pictures and texts by name, comparing sizes, pixels and the
 * addresses of what comes back. findImage and findData return references that callers keep, so
 * several tests ask for a name twice and require the same object both times. A miss gives an empty
 * object rather than an error. The tests need no order among themselves, as each makes its own
 * lookups.
 */
#include "rvnamedimages.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QtTest>

class tst_NamedImages : public QObject
{
    Q_OBJECT

private slots:
    void tableEntry_data();
    void tableEntry();
    void cacheReturnsSameImage();
    void unknownNames_data();
    void unknownNames();
    void colourButtonsHaveTransparentWell_data();
    void colourButtonsHaveTransparentWell();
    void agreementText();
};

void tst_NamedImages::tableEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");

    struct Row
    {
        const char *name;
        int w, h;
        bool alpha;
    };
    // The name is also the row's tag, so a failure says which picture it concerns. A name that the
    // lookup does not know fails at the size check, since a miss is 0 x 0.
    static const Row rows[] = {
            {"splash", 400, 300, false},
            {"about", 400, 300, false},
            {"icon_16", 16, 16, true},
            {"ui_bg", 507, 405, false},
            {"ui_prompt", 58, 45, false},
            {"ui_quit", 58, 45, false},
            {"ui_help", 47, 38, false},
            {"ui_about", 61, 20, false},
            {"ui_web", 60, 38, false},
            {"ui_h0v0_0", 52, 40, false},
            {"ui_h0v0_1", 52, 40, false},
            {"ui_h1v0_0", 52, 40, false},
            {"ui_h1v0_1", 54, 42, false},
            {"ui_h1v1_0", 52, 40, false},
            {"ui_h1v1_1", 54, 42, false},
            {"ui_h0v1_0", 52, 40, false},
            {"ui_h0v1_1", 54, 42, false},
            {"ui_font", 64, 23, false},
            {"ui_font_color", 63, 23, true},
            {"ui_bg_color", 97, 23, true},
            {"ui_cue_color", 58, 23, true},
            {"ui_add", 82, 20, false},
            {"ui_paste", 82, 20, false},
            {"ui_remove", 82, 20, false},
            {"ui_cut", 82, 20, false},
            {"ui_move_up", 82, 20, false},
            {"ui_first", 82, 20, false},
            {"ui_move_down", 82, 20, false},
            {"ui_last", 82, 20, false},
            {"ui_load", 91, 19, false},
            {"ui_save", 101, 19, false},
            {"ui_edit", 93, 21, false},
            {"ui_new", 105, 21, false},
            {"ui_settings", 61, 20, false},
            {"ui_menu", 44, 52, false},
            {"ui_top_script", 74, 52, false},
            {"ui_bottom_script", 76, 52, false},
            {"ui_prev_script", 89, 52, false},
            {"ui_next_script", 89, 52, false},
            {"e_bg", 380, 55, false},
            {"e_save", 52, 14, true},
            {"e_save_as", 52, 14, true},
            {"e_undo", 52, 14, true},
            {"e_add_cue", 84, 14, true},
            {"e_no_cue", 84, 14, true},
            {"e_close", 38, 14, true},
            {"e_copy", 52, 14, true},
            {"e_paste", 52, 14, true},
            {"e_cut", 52, 14, true},
            {"e_select", 52, 14, true},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QSize(r.w, r.h) << r.alpha;
}

// Size, transparency and a picture that is actually drawn: a blank or single-colour image
// would pass the size check and still show nothing on its button.
void tst_NamedImages::tableEntry()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);

    const QImage &image = findImage(name);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.depth(), 32);
    QCOMPARE(image.colorCount(), 0);
    QCOMPARE(image.hasAlphaChannel(), alpha);

    QSet<QRgb> colours;
    // The limit is tested between lines of the picture, so the set may grow past 4 within one;
    // what matters is that it gets there. A picture with fewer colours is scanned to its end.
    for (int y = 0; y < image.height() && colours.size() < 4; ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() >= 4, "picture looks blank");

    if (!alpha) {
        // Opaque pictures are painted as they stand: no pixel may carry transparency.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 255);
        }
    }
}

void tst_NamedImages::cacheReturnsSameImage()
{
    const QImage &first = findImage(QStringLiteral("ui_add"));
    const QImage &second = findImage(QStringLiteral("ui_add"));
    QCOMPARE(&first, &second);
    // constBits, unlike bits, does not detach the image, so equal pointers show that both
    // references use the same pixels.
    QCOMPARE(first.constBits(), second.constBits());
    QVERIFY(!first.isNull());

    // The image wraps the compiled-in pixels; converting it for a button must not change it.
    const QImage copy = first.copy();
    QCOMPARE(copy, first);

    // Other lookups in between must not move cached images (callers keep references).
    for (const char *name : {"ui_bg", "ui_cut", "e_bg", "about", "splash", "ui_menu"})
        findImage(QString::fromLatin1(name));
    // A container that moves its elements as it grows would give a different address here and
    // leave first dangling.
    QCOMPARE(&findImage(QStringLiteral("ui_add")), &first);
}

void tst_NamedImages::unknownNames_data()
{
    QTest::addColumn<QString>("name");
    // The near misses each catch a loose comparison: ignoring case, stopping at the end of the
    // requested name (ui_ad), or stopping at the end of the known one (ui_add with a space). The
    // low byte of U+0100 is zero, so cutting characters to 8 bits would turn that name into ui_add
    // followed by a terminator.
    QTest::newRow("case differs") << QStringLiteral("UI_ADD");
    QTest::newRow("prefix of a name") << QStringLiteral("ui_ad");
    QTest::newRow("name with more") << QStringLiteral("ui_add ");
    QTest::newRow("empty") << QString();
    QTest::newRow("non-Latin-1") << QStringLiteral("ui_add\u0100");
    QTest::newRow("data name") << QStringLiteral("license.html");
}

void tst_NamedImages::unknownNames()
{
    QFETCH(QString, name);
    const QImage &image = findImage(name);
    QVERIFY(image.isNull());
    QCOMPARE(image.size(), QSize(0, 0));
    // A miss is never cached: the shared empty image comes back every time.
    QCOMPARE(&findImage(name), &image);
    // license.html is unknown as a picture but known as data, so the data lookup gets a spelling
    // with a capital letter instead. The other names must miss in both.
    QVERIFY(findData(name == QLatin1String("license.html") ? QStringLiteral("License.html") : name)
                    .isEmpty());
}

void tst_NamedImages::colourButtonsHaveTransparentWell_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << QStringLiteral("ui_font_color");
    QTest::newRow("background") << QStringLiteral("ui_bg_color");
    QTest::newRow("cue") << QStringLiteral("ui_cue_color");
}

// The button's colour shows through a round spot, 9 pixels across, near the left end; the
// rest of the picture hides it.
void tst_NamedImages::colourButtonsHaveTransparentWell()
{
    QFETCH(QString, name);
    const QImage &image = findImage(name);
    QVERIFY(image.hasAlphaChannel());

    // The minimums start beyond the picture and the maximums before it, so the first transparent
    // pixel sets all four. With none, a picture 63 wide gives -1 - 63 + 1 = -63, which fails the
    // width check.
    int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1, transparent = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            if (a == 0) {
                ++transparent;
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                minY = qMin(minY, y);
                maxY = qMax(maxY, y);
            } else {
                QCOMPARE(a, 255);
            }
        }
    }
    QCOMPARE(maxX - minX + 1, 9);
    QCOMPARE(maxY - minY + 1, 9);
    // For the picture 63 pixels wide, 63 / 3 = 21, so the last transparent column may be 20 at
    // most.
    QVERIFY2(maxX < image.width() / 3, "spot is not near the left end");
    // Round, not square: the corners of the bounding box stay covered.
    QVERIFY(transparent < 81);
    // A circle 9 across covers about 3.14 x 4.5 x 4.5 = 64 pixels, between the limits of 50 and
    // 81.
    QVERIFY(transparent > 50);
    QCOMPARE(qAlpha(image.pixel(minX, minY)), 255);
}

void tst_NamedImages::agreementText()
{
    const QByteArray &text = findData(QStringLiteral("license.html"));
    QVERIFY(text.startsWith("<html>"));
    QVERIFY(text.trimmed().endsWith("</html>"));
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass the comparison.
    for (const char c : text)
        QVERIFY2(uchar(c) < 0x80, "agreement text is not plain ASCII");
    QCOMPARE(&findData(QStringLiteral("license.html")), &text);
    QCOMPARE(findData(QStringLiteral("license.html")).constData(), text.constData());
}

QTEST_GUILESS_MAIN(tst_NamedImages)
#include "tst_namedimages.moc"
