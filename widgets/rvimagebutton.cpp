/*
 * Draws the picture without the style's help: setImage() drives both size hints, and paintEvent()
 * lays state shading and a focus outline over it.
 */
#include "rvimagebutton.h"

#include <QColor>
#include <QPainter>

RvImageButton::RvImageButton(const QImage &image, QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Makes Qt repaint on pointer enter and leave, which the underMouse() shade relies on.
    setAttribute(Qt::WA_Hover);
    setImage(image);
}

void RvImageButton::setImage(const QImage &image)
{
    m_image = image;
    setIconSize(image.size());
    resize(image.size());
    updateGeometry();
    update();
}

void RvImageButton::setBackgroundColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Button, color);
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setBackgroundRole(QPalette::Button);
    // Qt fills the background before paintEvent() runs, so the picture lands on top of it.
    setAutoFillBackground(true);
    update();
}

QSize RvImageButton::sizeHint() const
{
    return m_image.size();
}

QSize RvImageButton::minimumSizeHint() const
{
    return m_image.size();
}

void RvImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    // At most one shade applies: disabled outranks pressed or checked, which outranks hover.
    if (!isEnabled()) {
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
    } else if (isDown() || isChecked()) {
        painter.fillRect(rect(), QColor(0, 0, 0, 70));
    } else if (underMouse()) {
        painter.fillRect(rect(), QColor(255, 255, 255, 40));
    }
    if (hasFocus()) {
        painter.setPen(QColor(255, 255, 255, 160));
        // The outline spans one pixel more than its rectangle: at width 100, 99 keeps the right
        // edge on column 99.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
