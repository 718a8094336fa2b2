/*
 * Tests that a splash window built from a pixmap shows itself, stands centred on the primary
 * screen and displays the picture unscaled. Both tests construct the window from testPicture() and
 * compare a grab of it with that pixmap; the second first hides it with a mouse press and shows
 * the same object again. The expected position depends on the running screen, so rows made for
 * another size are skipped.
 */
#include "splashwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

// A picture whose every corner differs, so a shifted or scaled copy does not compare equal.
QPixmap testPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 90));
    QPainter p(&image);
    p.fillRect(0, 0, 10, 10, Qt::red);
    p.fillRect(size.width() - 10, size.height() - 10, 10, 10, Qt::green);
    // A line one pixel wide, at x = 200 for a width of 400, makes even a sideways shift of one
    // pixel show.
    p.fillRect(size.width() / 2, 0, 1, size.height(), Qt::yellow);
    return QPixmap::fromImage(image);
}

} // namespace

class tst_SplashWindow : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void pressHidesAndShowBringsBack_data();
    void pressHidesAndShowBringsBack();
};

void tst_SplashWindow::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("topLeft");

    // The centre of a 1024x768 screen at the origin is (511, 383) and that of a 400x300 picture
    // (199, 149), which leaves (312, 234). For 401x301 the picture's centre becomes (200, 150), so
    // the window starts one pixel further up and left.
    QTest::newRow("400x300 on 1024x768") << QSize(400, 300) << QSize(1024, 768) << QPoint(312, 234);
    QTest::newRow("401x301 on 1024x768") << QSize(401, 301) << QSize(1024, 768) << QPoint(311, 233);
    QTest::newRow("400x300 on 1280x1024")
            << QSize(400, 300) << QSize(1280, 1024) << QPoint(440, 362);
    QTest::newRow("401x301 on 1280x1024")
            << QSize(401, 301) << QSize(1280, 1024) << QPoint(439, 361);
}

// Centred by QRect::center() of both rectangles, halves truncated; the window's whole
// surface is the picture, at 1:1.
void tst_SplashWindow::placement()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    QFETCH(QPoint, topLeft);

    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    if (screenRect.size() != screen)
        QSKIP("case for another screen size (ctest runs this test on each)");

    const QPixmap pixmap = testPicture(picture);
    SplashWindow splash(pixmap);
    // Nothing before this calls show(), so the constructor has to do it.
    QVERIFY(splash.isVisible());
    QVERIFY(splash.isWindow());
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(splash.windowType() == Qt::Popup));
    QCOMPARE(splash.size(), picture);
    QCOMPARE(splash.pos(), topLeft);
    // Both sides go to one format because QImage equality also depends on the format.
    QCOMPARE(splash.grab().toImage().convertToFormat(QImage::Format_RGB32),
             pixmap.toImage().convertToFormat(QImage::Format_RGB32));
}

void tst_SplashWindow::pressHidesAndShowBringsBack_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers();
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers();
    QTest::newRow("middle with shift")
            << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void tst_SplashWindow::pressHidesAndShowBringsBack()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    const QPixmap pixmap = testPicture(QSize(400, 300));
    SplashWindow splash(pixmap);
    // QPointer becomes null when its object is destroyed, which lets the test tell hiding from
    // deletion.
    QPointer<SplashWindow> alive(&splash);
    const QPoint place = splash.pos();

    // Other input does not dismiss it; only a press on the window itself.
    QTest::keyClick(&splash, Qt::Key_Escape);
    QTest::mouseMove(&splash, QPoint(50, 50));
    QVERIFY(splash.isVisible());

    QTest::mousePress(&splash, button, modifiers, QPoint(200, 150));
    // Checked before the release: the press alone must hide it.
    QVERIFY(!splash.isVisible());
    QTest::mouseRelease(&splash, button, modifiers, QPoint(200, 150));
    QCoreApplication::processEvents();
    QVERIFY(alive);

    splash.show();
    QVERIFY(splash.isVisible());
    QCOMPARE(splash.pos(), place);
    QCOMPARE(splash.grab().toImage().convertToFormat(QImage::Format_RGB32),
             pixmap.toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(tst_SplashWindow)
#include "tst_splashwindow.moc"
