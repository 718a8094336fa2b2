/*
 * Gathers the pictures that the window and button functions draw into one list, in table order,
 * then converts each to the pixel format its alpha flag calls for.
 */
#include "artwork.h"

namespace {

Picture finish(const Picture &drawn)
{
    // The table stores straight (not premultiplied) colour; opaque pictures get alpha 0xff.
    const QImage::Format format = drawn.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return {drawn.name, drawn.image.convertToFormat(format), drawn.alpha};
}

} // namespace

QList<Picture> drawArtwork()
{
    // Drawn once for two uses: it is a table picture itself, and the queue buttons copy their
    // backdrops from it.
    const QImage queueBackground = drawQueueBackground();
    QList<Picture> drawn{
            {QStringLiteral("splash"), drawSplash(), false},
            {QStringLiteral("about"), drawAbout(), false},
            {QStringLiteral("icon_16"), drawIcon16(), true},
            {QStringLiteral("ui_bg"), queueBackground, false},
    };
    drawn << drawQueueButtons(queueBackground) << drawViewButtons();
    drawn << Picture{QStringLiteral("e_bg"), drawEditorStrip(), false};
    drawn << drawEditorButtons();

    QList<Picture> all;
    for (const Picture &picture : drawn)
        all << finish(picture);
    return all;
}
