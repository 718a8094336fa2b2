#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

// The whole desktop, all screens together, that the queue window is centred on and the
// prompting view covers. Without any screen (none attached yet) a 1024 x 768 desktop stands
// in, so that both windows still get a usable size.
inline QRect desktopGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}
