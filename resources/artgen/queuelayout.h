#pragma once

#include <QRect>

// Where the queue window puts its list and buttons (window coordinates). The background is
// drawn around these places and each button picture is cut from the background behind it, so
// rounded corners blend into the window.
namespace QueueLayout {

inline constexpr QRect list { 10, 100, 193, 272 };

struct Place
{
    const char *name;
    QRect rect;
};

inline constexpr Place places[] = {
    { "ui_prompt", { 11, 11, 58, 45 } },
    { "ui_quit", { 437, 11, 58, 45 } },
    { "ui_help", { 438, 57, 47, 38 } },
    { "ui_about", { 430, 292, 61, 20 } },
    { "ui_web", { 430, 353, 60, 38 } },
    { "ui_h0v0", { 434, 108, 52, 40 } },
    { "ui_h1v0", { 434, 150, 52, 40 } },
    { "ui_h1v1", { 434, 192, 52, 40 } },
    { "ui_h0v1", { 434, 234, 52, 40 } },
    { "ui_font", { 116, 20, 64, 23 } },
    { "ui_font_color", { 180, 20, 63, 23 } },
    { "ui_bg_color", { 243, 20, 97, 23 } },
    { "ui_cue_color", { 340, 20, 58, 23 } },
    { "ui_add", { 224, 134, 82, 20 } },
    { "ui_paste", { 312, 134, 82, 20 } },
    { "ui_remove", { 224, 163, 82, 20 } },
    { "ui_cut", { 312, 163, 82, 20 } },
    { "ui_move_up", { 224, 231, 82, 20 } },
    { "ui_first", { 312, 231, 82, 20 } },
    { "ui_move_down", { 224, 260, 82, 20 } },
    { "ui_last", { 312, 260, 82, 20 } },
    { "ui_load", { 11, 373, 91, 19 } },
    { "ui_save", { 102, 373, 101, 19 } },
    { "ui_edit", { 212, 297, 93, 21 } },
    { "ui_new", { 305, 297, 105, 21 } },
    { "ui_settings", { 430, 315, 61, 20 } },
};

// Cards of the background.
inline constexpr QRect topBar { 4, 4, 416, 61 };
inline constexpr QRect queueCard { 4, 74, 206, 326 };
inline constexpr QRect commandCard { 207, 74, 211, 253 };
inline constexpr QRect sideBar { 424, 4, 79, 396 };

} // namespace QueueLayout
