#pragma once

#include <QPixmap>
#include <QWidget>

class QMouseEvent;

// A borderless picture window centred on the primary screen: the start-up splash and the
// about window. It is on screen when the constructor returns and hides at the first mouse
// press it receives; hiding keeps the object, its picture and its place.
class SplashWindow : public QWidget
{
public:
    explicit SplashWindow(const QPixmap &pixmap);
    ~SplashWindow() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap pixmap;
};
