#pragma once

#include "cell.h"

#include <array>

namespace zembrik {

/// A line of three cells, and the number N of the strike-line control LineN that marks it.
struct Line
{
    std::array<Cell, 3> cells;
    int strikeLine;
};

// Every line check walks this table in this order; line k is lineTable[k - 1].
// clang-format off
inline constexpr std::array<Line, 8> lineTable = {{
    //  cells, in the order tested          strike line
    { { Cell::a1, Cell::a2, Cell::a3 },   5 }, // 1 top row
    { { Cell::b1, Cell::b2, Cell::b3 },   6 }, // 2 middle row
    { { Cell::c1, Cell::c2, Cell::c3 },   7 }, // 3 bottom row
    { { Cell::a1, Cell::b1, Cell::c1 },   8 }, // 4 left column
    { { Cell::a2, Cell::b2, Cell::c2 },   9 }, // 5 middle column
    { { Cell::a3, Cell::b3, Cell::c3 },  10 }, // 6 right column
    { { Cell::a1, Cell::b2, Cell::c3 },  11 }, // 7 diagonal, top left to bottom right
    { { Cell::a3, Cell::b2, Cell::c1 },  12 }, // 8 diagonal, top right to bottom left
}};
// clang-format on

} // namespace zembrik
