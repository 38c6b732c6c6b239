#pragma once

// The game window as designed, in twips from the top-left corner of the client area.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

#include <array>

namespace zembrik::layout {

inline constexpr QSize clientArea {4215, 3750};

inline constexpr QRect command1 {1320, 1080, 1335, 1335}; // the instructions button
inline constexpr QRect label2 {360, 1080, 3375, 1095}; // "DRAW"
inline constexpr QRect label1 {0, 0, 4215, 3735}; // the cover, 15 twips short

inline constexpr QSize cellSize {1095, 975};

// Top-left corners of Image1 to Image9, in reading order (a1 .. c3).
// clang-format off
inline constexpr std::array<QPoint, 9> cells = {{
    {  240,  120 }, { 1560,  120 }, { 2880,  120 },
    {  240, 1320 }, { 1560, 1320 }, { 2880, 1320 },
    {  240, 2520 }, { 1560, 2520 }, { 2880, 2520 },
}};
// clang-format on

struct LineSpec
{
    QPoint from;
    QPoint to;
    int width; // pixels
};

// Line1 to Line4 are the grid; Line5 to Line12 the strike lines of lines 1 to 8.
// clang-format off
inline constexpr std::array<LineSpec, 12> lines = {{
    { { 1440,  120 }, { 1440, 3480 }, 1 }, // Line1  grid, left vertical
    { { 2760,  120 }, { 2760, 3480 }, 1 }, // Line2  grid, right vertical
    { {  240, 1200 }, { 3960, 1200 }, 1 }, // Line3  grid, upper horizontal
    { {  240, 2400 }, { 3960, 2400 }, 1 }, // Line4  grid, lower horizontal
    { {  240,  600 }, { 3960,  600 }, 5 }, // Line5  top row
    { {  240, 1800 }, { 3960, 1800 }, 5 }, // Line6  middle row
    { {  240, 3000 }, { 3960, 3000 }, 5 }, // Line7  bottom row
    { {  720,  120 }, {  720, 3480 }, 5 }, // Line8  left column
    { { 2040,  120 }, { 2040, 3480 }, 5 }, // Line9  middle column
    { { 3360,  120 }, { 3360, 3480 }, 5 }, // Line10 right column
    { {  240,  120 }, { 3960, 3480 }, 4 }, // Line11 diagonal a1 b2 c3
    { {  240, 3480 }, { 3960,  120 }, 4 }, // Line12 diagonal a3 b2 c1
}};
// clang-format on

inline constexpr int firstStrikeLine = 5;

inline constexpr char command1Caption[] = "Instructions... Double Click the space you want."
                                          "                       "
                                          "Click this button to begin.";

} // namespace zembrik::layout
