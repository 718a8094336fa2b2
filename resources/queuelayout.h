#pragma once

#include <QByteArrayAlgorithms>
#include <QPoint>
#include <QRect>
#include <QSize>

// The queue window's layout, shared by the art generator (which draws the background around
// these places and cuts each button's picture from the background behind it, so rounded
// corners blend into the window), the window itself and its tests. Window coordinates.
namespace QueueLayout {

inline constexpr QSize windowSize{507, 405};

// Top-left corner of the window centred on a desktop of the given size (the whole desktop,
// all screens together); the halves truncate.
constexpr QPoint windowOrigin(const QSize &desktop)
{
    return QPoint(desktop.width() / 2 - windowSize.width() / 2,
                  desktop.height() / 2 - windowSize.height() / 2);
}

inline constexpr QRect list{10, 100, 193, 272};

struct Place
{
    const char *name; // the named image; a mirror button's two pictures add _0 and _1
    QRect rect;
    const char *label; // the words on the button's picture
};

// In the order the window creates its buttons.
inline constexpr Place places[] = {
        {"ui_prompt", {11, 11, 58, 45}, "PROMPT"},
        {"ui_quit", {437, 11, 58, 45}, "QUIT"},
        {"ui_help", {438, 57, 47, 38}, "HELP"},
        {"ui_about", {430, 292, 61, 20}, "About"},
        {"ui_web", {430, 353, 60, 38}, "WEBSITE"},
        {"ui_h0v0", {434, 108, 52, 40}, "NORMAL"},
        {"ui_h1v0", {434, 150, 52, 40}, "FLIP H"},
        {"ui_h1v1", {434, 192, 52, 40}, "FLIP H+V"},
        {"ui_h0v1", {434, 234, 52, 40}, "FLIP V"},
        {"ui_font", {116, 20, 64, 23}, "Font"},
        {"ui_font_color", {180, 20, 63, 23}, "Text"},
        {"ui_bg_color", {243, 20, 97, 23}, "Background"},
        {"ui_cue_color", {340, 20, 58, 23}, "Cue"},
        {"ui_add", {224, 134, 82, 20}, "Add"},
        {"ui_paste", {312, 134, 82, 20}, "Paste"},
        {"ui_remove", {224, 163, 82, 20}, "Remove"},
        {"ui_cut", {312, 163, 82, 20}, "Cut"},
        {"ui_move_up", {224, 231, 82, 20}, "Move up"},
        {"ui_first", {312, 231, 82, 20}, "To top"},
        {"ui_move_down", {224, 260, 82, 20}, "Move down"},
        {"ui_last", {312, 260, 82, 20}, "To bottom"},
        {"ui_load", {11, 373, 91, 19}, "Load queue"},
        {"ui_save", {102, 373, 101, 19}, "Save queue"},
        {"ui_edit", {212, 297, 93, 21}, "Edit script"},
        {"ui_new", {305, 297, 105, 21}, "New script"},
        {"ui_settings", {430, 315, 61, 20}, "Settings"},
};

// The place of the named button; a name without one is a programming error.
inline const Place &place(const char *name)
{
    for (const Place &p : places) {
        if (qstrcmp(p.name, name) == 0)
            return p;
    }
    qFatal("QueueLayout: no place for %s", name);
}

// Cards of the background.
inline constexpr QRect topBar{4, 4, 416, 61};
inline constexpr QRect queueCard{4, 74, 206, 326};
inline constexpr QRect commandCard{207, 74, 211, 253};
inline constexpr QRect sideBar{424, 4, 79, 396};

} // namespace QueueLayout
