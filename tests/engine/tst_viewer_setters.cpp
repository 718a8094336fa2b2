/*
 * Drives the prompting view's setters for mirroring, font and colours and checks what each leaves
 * behind: the stored settings, the values held by the view or its text mapper and, where a page is
 * drawn, its pixels. init gives each test function or data row cleared settings and a new hidden
 * view, which cleanup deletes. Tests that look at a page call loadScript first, and those that
 * count frames attach a spy before the setter. The mapper's state is guarded by stateLock, which
 * is let go before waiting for a frame.
 */
#include "rvimagebutton.h"
#include "rvsettings.h"
#include "testenv.h"
#include "tst_viewer_support.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ViewerTest;

class TestViewerSetters : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class. Installing the filter a second time would make it its own
    // predecessor, and any other message would then recurse without end.
    void initTestCase() { muteRaiseWarning(); }
    void init();
    void cleanup();

    void slotsForConnectionsByName();
    void setMirror_data();
    void setMirror();
    void mirroredFrame_data();
    void mirroredFrame();

    void fontWeights_data();
    void fontWeights();
    void boldBoundary_data();
    void boldBoundary();
    void fontTakesEffectAtNextLoad();

    void colors_data();
    void colors();
    void backgroundColorsButtons();

private:
    void loadScript();

    QTemporaryDir m_dir;
    RvViewer *m_view = nullptr;
};

void TestViewerSetters::init()
{
    // Must come before the view is built, because a new view reads the stored font; leftovers of
    // an earlier row would otherwise change the starting state.
    TestEnv::clearSettings();
    m_view = new RvViewer;
    m_view->hide();
}

void TestViewerSetters::cleanup()
{
    delete m_view;
    m_view = nullptr;
}

void TestViewerSetters::loadScript()
{
    const QString path = writeScript(m_dir, "script.txt", 30, {5, 11});
    m_view->promptQueue({path}, 0);
    QVERIFY(m_view->isVisible());
    // A still frame: only the setters under test render.
    m_view->mapper->hide();
    // Lets events left from loading and hiding run now, so that a spy attached afterwards counts
    // what the setter causes. fontTakesEffectAtNextLoad relies on this when it expects no frame at
    // all.
    QCoreApplication::processEvents();
}

void TestViewerSetters::slotsForConnectionsByName()
{
    const QMetaObject *meta = m_view->metaObject();
    // The comparison is by order as well as content, and moc lists slots as they are declared. A
    // default argument adds a shorter signature, so setMirror(bool,bool) with two defaults yields
    // three entries. Adding, renaming or moving a slot in the view means changing this list.
    const QList<QByteArray> expected = {
            "drawText()",         "scriptComplete()",     "setMirror(bool,bool)", "setMirror(bool)",
            "setMirror()",        "setFontFace(QFont)",   "setFontColor(QColor)", "setFontColor()",
            "setBGColor(QColor)", "setBGColor()",         "setCueColor(QColor)",  "setCueColor()",
            "prevScript()",       "nextScript()",         "donePrompting()",      "topOfScript()",
            "bottomOfScript()",   "showWarning(QString)",
    };
    QList<QByteArray> own;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Slot)
            own << meta->method(i).methodSignature();
    }
    QCOMPARE(own, expected);
}

void TestViewerSetters::setMirror_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");

    // form picks how many arguments are passed, while h and v are the state expected afterwards.
    // An argument left out counts as false, so setMirror(true) must end with the vertical mirror
    // off.
    QTest::newRow("setMirror()") << "none" << false << false;
    QTest::newRow("setMirror(true)") << "one" << true << false;
    QTest::newRow("setMirror(true, false)") << "both" << true << false;
    QTest::newRow("setMirror(false, true)") << "both" << false << true;
    QTest::newRow("setMirror(true, true)") << "both" << true << true;
}

void TestViewerSetters::setMirror()
{
    QFETCH(QString, form);
    QFETCH(bool, h);
    QFETCH(bool, v);

    // Start from the opposite of what each form must end with.
    m_view->setMirror(!h, !v);
    QCOMPARE(m_view->hMirror, !h);

    // Calling by name looks up the signature with exactly these arguments in the meta-object. A
    // direct C++ call would fill in the defaults itself and test just the two-argument form.
    if (form == "none")
        QVERIFY(QMetaObject::invokeMethod(m_view, "setMirror"));
    else if (form == "one")
        QVERIFY(QMetaObject::invokeMethod(m_view, "setMirror", Q_ARG(bool, h)));
    else
        QVERIFY(QMetaObject::invokeMethod(m_view, "setMirror", Q_ARG(bool, h), Q_ARG(bool, v)));

    const RvSettings settings;
    QCOMPARE(settings.readBool(RvSettings::HorizontalMirror), h);
    QCOMPARE(settings.readBool(RvSettings::VerticalMirror), v);
    QCOMPARE(m_view->hMirror, h);
    QCOMPARE(m_view->vMirror, v);
    RvStateLocker lock(m_view->mapper->stateLock);
    QCOMPARE(m_view->mapper->vMirror, v);
}

void TestViewerSetters::mirroredFrame_data()
{
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");

    QTest::newRow("none") << false << false;
    QTest::newRow("left to right") << true << false;
    QTest::newRow("upside down") << false << true;
    QTest::newRow("both") << true << true;
}

void TestViewerSetters::mirroredFrame()
{
    QFETCH(bool, h);
    QFETCH(bool, v);

    loadScript();
    RvTextMapper *m = m_view->mapper;
    {
        // A reading line well away from the middle, so a vertical turn moves the arrow.
        RvStateLocker lock(m->stateLock);
        m->readingY = 75;
    }
    QSignalSpy frames(m, &RvTextMapper::textReady);
    m_view->setMirror(h, v);

    // Right after the call the frame shows the arrow where the mirroring puts it: a point
    // inside the arrow, 12 pixels in from its side of the text area, at its tip's height.
    RvStateLocker lock(m->stateLock);
    const int ax = 12;
    const int ay = m->readingY + 25;
    // With a text area 1000 wide and 600 high and the arrow at (12, 100), h alone gives x = 988, h
    // with v gives x = 987, and v gives y = 499. The one-pixel difference is part of the expected
    // result.
    const int x = h ? (v ? m->textWidth - 1 - ax : m->textWidth - ax) : ax;
    const int y = v ? m->textHeight - 1 - ay : ay;
    const int otherX = h ? ax : m->textWidth - ax;
    const int otherY = v ? ay : m->textHeight - 1 - ay;
    QCOMPARE(QColor(m->pageImage.pixel(x, y)), m->cueColor);
    QVERIFY(QColor(m->pageImage.pixel(otherX, otherY)) != m->cueColor);
    // Checks the left side as well. With v set, otherY equals ay, so this is the spot where the
    // arrow stood before mirroring; with h alone it is the left side at the opposite height. The
    // unmirrored row is let through.
    QVERIFY(QColor(m->pageImage.pixel(ax, otherY)) != m->cueColor || (!h && !v));
    // QTRY_VERIFY runs the event loop while it waits, so the lock is released first to keep from
    // blocking whatever needs the state to deliver the frame.
    lock.unlock();
    QTRY_VERIFY(frames.count() >= 1);
}

void TestViewerSetters::fontWeights_data()
{
    // weight is what the caller passes, storedWeight its value in the settings and promptWeight
    // what the page is drawn with, which is just 50 or 75. Medium is stored as 57; that is above
    // 50, so it counts as bold and prompts at 75. Light is stored as 25 but prompts at 50.
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("storedWeight");
    QTest::addColumn<bool>("storedBold");
    QTest::addColumn<int>("promptWeight");

    // Weights on the old 0-99 scale; Qt's weights only reach these steps of it.
    QTest::newRow("light") << int(QFont::Light) << 25 << false << 50;
    QTest::newRow("normal") << int(QFont::Normal) << 50 << false << 50;
    QTest::newRow("medium") << int(QFont::Medium) << 57 << true << 75;
    QTest::newRow("demibold") << int(QFont::DemiBold) << 63 << true << 75;
    QTest::newRow("bold") << int(QFont::Bold) << 75 << true << 75;
    QTest::newRow("black") << int(QFont::Black) << 87 << true << 75;
}

void TestViewerSetters::fontWeights()
{
    QFETCH(int, weight);
    QFETCH(int, storedWeight);
    QFETCH(bool, storedBold);
    QFETCH(int, promptWeight);

    QFont font(QStringLiteral("Liberation Serif"), 48);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(true);
    font.setUnderline(storedBold);
    font.setStrikeOut(!storedBold);
    m_view->setFontFace(font);

    const RvSettings settings;
    QCOMPARE(settings.readString(RvSettings::FontName), QStringLiteral("Liberation Serif"));
    QCOMPARE(settings.readInt(RvSettings::FontSize), 48);
    QCOMPARE(settings.readInt(RvSettings::FontWeight), storedWeight);
    QCOMPARE(settings.readBool(RvSettings::FontItalic), true);
    QCOMPARE(settings.readBool(RvSettings::FontBold), storedBold);
    QCOMPARE(settings.readBool(RvSettings::FontUnderline), storedBold);
    QCOMPARE(settings.readBool(RvSettings::FontStrikeOut), !storedBold);

    RvTextMapper *m = m_view->mapper;
    RvStateLocker lock(m->stateLock);
    QCOMPARE(m->promptFont.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(m->promptFont.pointSize(), 48);
    QCOMPARE(m->promptFont.weight(), promptWeight == 75 ? QFont::Bold : QFont::Normal);
    QVERIFY(m->promptFont.italic());
    QCOMPARE(m->promptFont.underline(), storedBold);
    QCOMPARE(m->promptFont.strikeOut(), !storedBold);
    QCOMPARE(m->fontMetrics.height(), QFontMetrics(m->promptFont).height());
    QCOMPARE(m->fontMetrics.horizontalAdvance("Prompt"),
             QFontMetrics(m->promptFont).horizontalAdvance("Prompt"));

    // A new view reads the same font back.
    lock.unlock();
    RvViewer second;
    second.hide();
    QCOMPARE(second.mapper->promptFont, m->promptFont);
}

void TestViewerSetters::boldBoundary_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("bold");

    // 50 is the last weight that is not bold and 51 the first that is. The rows of fontWeights
    // jump from 50 to 57, so they would not notice a limit moved to 55.
    QTest::newRow("49") << 49 << false;
    QTest::newRow("50") << 50 << false;
    QTest::newRow("51") << 51 << true;
    QTest::newRow("99") << 99 << true;
}

void TestViewerSetters::boldBoundary()
{
    QFETCH(int, weight);
    QFETCH(bool, bold);

    QCOMPARE(RvViewer::isBoldWeight(weight), bold);
}

void TestViewerSetters::fontTakesEffectAtNextLoad()
{
    loadScript();
    RvTextMapper *m = m_view->mapper;
    const int oldHeight = m->lineHeight;
    const QStringList oldLines = m->displayLines;

    QSignalSpy frames(m, &RvTextMapper::textReady);
    m_view->setFontFace(QFont(QStringLiteral("Liberation Sans"), 30));
    QCoreApplication::processEvents();
    QCOMPARE(frames.count(), 0);
    {
        RvStateLocker lock(m->stateLock);
        QCOMPARE(m->promptFont.pointSize(), 30);
        // promptFont changes at once while lineHeight and displayLines stay as laid out, so
        // between setFontFace and the next load the held font and the layout differ.
        QCOMPARE(m->lineHeight, oldHeight);
        QCOMPARE(m->displayLines, oldLines);
    }

    // The same script loaded again is laid out with the new font.
    m_view->nextScript();
    // The queue has one script, so nextScript arrives at the same one again. The new layout is in
    // place when the call returns, with no events to wait for.
    RvStateLocker lock(m->stateLock);
    QCOMPARE(m->lineHeight, QFontMetrics(QFont(QStringLiteral("Liberation Sans"), 30)).height());
    QVERIFY(m->lineHeight < oldHeight);
}

void TestViewerSetters::colors_data()
{
    // color is the argument, unused when noArgument is set; stored is what the settings must hold
    // afterwards and held what the mapper must hold. Leaving out the argument means white.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("keyPrefix");
    QTest::addColumn<bool>("noArgument");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("stored");
    QTest::addColumn<QColor>("held");

    const QColor white(255, 255, 255);
    const QColor invalid;
    // Equals the 1, 2, 3 that colors() writes to the settings before the call, so expecting it
    // means the setter stored nothing.
    const QColor previous(1, 2, 3);
    const QColor orange(200, 100, 50);
    const QColor navy(0, 0, 128);
    const QColor magenta(255, 0, 255);
    const QColor green(0, 255, 0);

    QTest::newRow("text") << "setFontColor"
                          << "FG" << false << orange << orange << orange;
    QTest::newRow("text, no argument") << "setFontColor"
                                       << "FG" << true << invalid << white << white;
    QTest::newRow("background") << "setBGColor"
                                << "BG" << false << navy << navy << navy;
    QTest::newRow("background, no argument") << "setBGColor"
                                             << "BG" << true << invalid << white << white;
    QTest::newRow("cue") << "setCueColor"
                         << "Cue" << false << magenta << magenta << magenta;
    QTest::newRow("cue, no argument") << "setCueColor"
                                      << "Cue" << true << invalid << white << white;
    // Expects a store and a frame like the other rows, so the setter may not return early when the
    // colour is unchanged.
    QTest::newRow("the current colour again") << "setCueColor"
                                              << "Cue" << false << green << green << green;
    // Not stored, but held and drawn with.
    QTest::newRow("invalid text colour") << "setFontColor"
                                         << "FG" << false << invalid << previous << invalid;
    QTest::newRow("invalid background") << "setBGColor"
                                        << "BG" << false << invalid << previous << invalid;
}

void TestViewerSetters::colors()
{
    QFETCH(QString, slot);
    QFETCH(QString, keyPrefix);
    QFETCH(bool, noArgument);
    QFETCH(QColor, color);
    QFETCH(QColor, stored);
    QFETCH(QColor, held);

    loadScript();
    const QByteArray r = "/Appearance/" + keyPrefix.toLatin1() + "ColorR";
    const QByteArray g = "/Appearance/" + keyPrefix.toLatin1() + "ColorG";
    const QByteArray b = "/Appearance/" + keyPrefix.toLatin1() + "ColorB";
    {
        // Written after loading and before the setter, so that an untouched key can be told from a
        // stored colour.
        RvSettings settings;
        settings.write(r, 1);
        settings.write(g, 2);
        settings.write(b, 3);
    }
    RvTextMapper *m = m_view->mapper;
    QSignalSpy frames(m, &RvTextMapper::textReady);

    const QByteArray name = slot.toLatin1();
    if (noArgument)
        QVERIFY(QMetaObject::invokeMethod(m_view, name.constData()));
    else
        QVERIFY(QMetaObject::invokeMethod(m_view, name.constData(), Q_ARG(QColor, color)));

    const RvSettings settings;
    QCOMPARE(QColor(settings.readInt(r), settings.readInt(g), settings.readInt(b)), stored);
    {
        RvStateLocker lock(m->stateLock);
        const QColor &member = keyPrefix == "FG"   ? m->fgColor
                               : keyPrefix == "BG" ? m->bgColor
                                                   : m->cueColor;
        QCOMPARE(member.isValid(), held.isValid());
        if (held.isValid()) {
            QCOMPARE(member, held);
            // Rendered at once: the top of the page is background, the arrow is cue colour.
            if (keyPrefix == "BG")
                QCOMPARE(QColor(m->pageImage.pixel(m->textWidth / 2, 2)), held);
            if (keyPrefix == "Cue")
                QCOMPARE(QColor(m->pageImage.pixel(12, m->readingY + 25)), held);
        }
    }
    QTRY_VERIFY(frames.count() >= 1);
}

void TestViewerSetters::backgroundColorsButtons()
{
    loadScript();
    m_view->setBGColor(Qt::black);
    const QList<RvImageButton *> buttons = m_view->findChildren<RvImageButton *>();
    QCOMPARE(buttons.size(), 5);
    for (RvImageButton *button : buttons)
        QCOMPARE(button->palette().color(QPalette::Button), QColor(Qt::black));
    {
        RvStateLocker lock(m_view->mapper->stateLock);
        QCOMPARE(QColor(m_view->mapper->pageImage.pixel(m_view->mapper->textWidth / 2, 2)),
                 QColor(Qt::black));
    }
    // The view's own background stays black for any colour.
    m_view->setBGColor(QColor(250, 250, 0));
    // Black for both view and buttons could not show them to be independent; the second colour
    // does.
    QCOMPARE(m_view->palette().color(QPalette::Window), QColor(Qt::black));
    for (RvImageButton *button : buttons)
        QCOMPARE(button->palette().color(QPalette::Button), QColor(250, 250, 0));
}

QTEST_MAIN(TestViewerSetters)
#include "tst_viewer_setters.moc"
