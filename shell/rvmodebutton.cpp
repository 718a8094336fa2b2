/*
 * Overrides painting so that the picture is drawn here, centred, while showImage() records the
 * first picture's size and puts it back after each later change.
 */
#include "rvmodebutton.h"

#include <QPainter>

RvModeButton::RvModeButton(QWidget *parent)
    : RvImageButton(QImage(), parent)
{
}

void RvModeButton::showImage(const QImage &image)
{
    if (!m_fixedSize.isValid()) {
        m_fixedSize = image.size();
        setImage(image);
        return;
    }
    if (image.cacheKey() == this->image().cacheKey())
        return;
    setImage(image);
    resize(m_fixedSize);
    setIconSize(m_fixedSize);
}

void RvModeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage &picture = image();
    // A larger picture gives negative offsets: 40 pixels wide in a 30 pixel button starts at -5
    // and loses 5 on each side.
    painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
    if (isDown())
        painter.fillRect(rect(), QColor(0, 0, 0, 70));
    else if (underMouse())
        painter.fillRect(rect(), QColor(255, 255, 255, 40));
}
