#include "splashwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QWindow>

// A splash-screen window rather than a popup: a popup would grab the mouse and keyboard,
// block the agreement dialog and the main window, and close at the first click elsewhere.
SplashWindow::SplashWindow(const QPixmap &picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , pixmap(picture)
{
    // The picture is the window's background: no paint handler of our own.
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(pixmap));
    setPalette(pal);
    setAutoFillBackground(true);

    resize(pixmap.width(), pixmap.height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();

    // The caller goes on building the program before its event loop runs, so the picture
    // has to reach the screen now. A window system maps the window asynchronously: wait
    // (briefly, leaving user input queued) until it is exposed, then paint and flush.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!windowHandle()->isExposed())
            QThread::msleep(5);
    }
    repaint();
    QGuiApplication::sync();
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::mousePressEvent(QMouseEvent *)
{
    hide();
}
