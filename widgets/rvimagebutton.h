#pragma once

#include <QImage>
#include <QToolButton>

class QColor;

// A tool button that shows one named picture at 1:1 over its whole area: it is sized to the
// picture and no style frame or margin shrinks or covers it. Pressing and hovering shade the
// picture so the button still answers the pointer. Transparent parts of the picture show the
// button's background colour.
class RvImageButton : public QToolButton
{
    Q_OBJECT

public:
    explicit RvImageButton(const QImage &image, QWidget *parent = nullptr);

    // Replaces the picture and resizes the button to it.
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

    void setBackgroundColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
