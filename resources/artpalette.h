#pragma once

#include <QColor>
#include <QPalette>

// The one palette of the program's look: a dark broadcast-console scheme with a single amber
// accent. The art generator draws every picture in it, and the windows colour their own
// widgets from it so that they go with the pictures.
namespace Art::Palette {

inline constexpr QColor deep{0x0f, 0x12, 0x17}; // window backgrounds
inline constexpr QColor panel{0x18, 0x1c, 0x23}; // cards on the background
inline constexpr QColor panelEdge{0x28, 0x2e, 0x38};
inline constexpr QColor faceTop{0x33, 0x3a, 0x46}; // button faces, top to bottom
inline constexpr QColor faceBottom{0x26, 0x2b, 0x34};
inline constexpr QColor faceEdge{0x46, 0x4e, 0x5c};
inline constexpr QColor text{0xee, 0xf1, 0xf5};
inline constexpr QColor textDim{0x8b, 0x95, 0xa3};
inline constexpr QColor accent{0xff, 0xa8, 0x2e};
inline constexpr QColor accentDeep{0xd9, 0x7e, 0x06};
inline constexpr QColor onAccent{0x1a, 0x12, 0x05};
inline constexpr QColor well{0x11, 0x15, 0x1b}; // the queue list and the script area
inline constexpr QColor wellText{0xe2, 0xe7, 0xed};

// Gives a list or text area the well's colours, with the accent for the selection.
inline void setWellColors(QPalette &palette)
{
    palette.setColor(QPalette::Base, well);
    palette.setColor(QPalette::Text, wellText);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, onAccent);
}

} // namespace Art::Palette
