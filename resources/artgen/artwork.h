#pragma once

#include <QImage>
#include <QList>
#include <QString>

// One picture of the named-image table, drawn at its final size.
struct Picture
{
    QString name;
    QImage image; // ARGB32 when alpha is set, RGB32 otherwise
    bool alpha = false;
};

// Every picture of the program, in table order.
QList<Picture> drawArtwork();

// The parts, by window (artwork_windows.cpp, artwork_buttons.cpp).
QImage drawSplash();
QImage drawAbout();
QImage drawIcon16();
QImage drawQueueBackground();
QImage drawEditorStrip();
QList<Picture> drawQueueButtons(const QImage &queueBackground);
QList<Picture> drawViewButtons();
QList<Picture> drawEditorButtons();
