#pragma once

#include "rvimagebutton.h"

// A mirror-mode button. It takes the size of the first picture it is given and keeps it: the
// picture of the current mode may be larger, and is then drawn centred within that size, so
// the row of mode buttons never shifts.
class RvModeButton : public RvImageButton
{
    Q_OBJECT

public:
    explicit RvModeButton(QWidget *parent = nullptr);

    // Shows the picture; does nothing when it is the one already shown.
    void showImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_fixedSize;
};
