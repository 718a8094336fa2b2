#pragma once

#include <QByteArrayAlgorithms>
#include <QPoint>
#include <QSize>

// The script editor's button bar, shared by the art generator (for its preview of the bar),
// the editor and its tests. The bar is grouped around the window's middle, so the places
// depend on the window's width.
namespace EditorLayout {

// The strip picture e_bg stands centred behind the buttons (its half truncated like the
// window's); the text area starts under it.
inline constexpr QSize stripSize{380, 55};
constexpr int stripX(int windowWidth)
{
    return windowWidth / 2 - stripSize.width() / 2;
}
inline constexpr int textTop = 60;

enum class Anchor {
    Middle, // x is taken from the window's middle, width / 2 (truncated)
    RightEdge, // x is taken from the window's right edge
};

struct Button
{
    const char *name; // the named image
    Anchor anchor;
    int dx;
    int y;
    const char *label; // the words on the button's picture
};

// In the order the editor creates its buttons. The two cue buttons are one pixel apart.
inline constexpr Button buttons[] = {
        {"e_save", Anchor::Middle, -158, 3, "Save"},
        {"e_save_as", Anchor::Middle, -158, 19, "Save as"},
        {"e_undo", Anchor::Middle, 16, 3, "Undo"},
        {"e_add_cue", Anchor::Middle, 75, 3, "Add cues *"},
        {"e_no_cue", Anchor::Middle, 74, 19, "Remove cues"},
        {"e_close", Anchor::RightEdge, -40, 3, "Close"},
        {"e_copy", Anchor::Middle, -100, 3, "Copy"},
        {"e_paste", Anchor::Middle, -42, 3, "Paste"},
        {"e_cut", Anchor::Middle, -100, 19, "Cut"},
        {"e_select", Anchor::Middle, -42, 19, "Select all"},
};

// Top-left corner of the button in a window of the given width.
constexpr QPoint position(const Button &button, int windowWidth)
{
    const int from = button.anchor == Anchor::Middle ? windowWidth / 2 : windowWidth;
    return QPoint(from + button.dx, button.y);
}

// The named button; a name without one is a programming error.
inline const Button &button(const char *name)
{
    for (const Button &b : buttons) {
        if (qstrcmp(b.name, name) == 0)
            return b;
    }
    qFatal("EditorLayout: no button %s", name);
}

} // namespace EditorLayout
