#pragma once

#include "cell.h"

namespace zembrik {

/// The window operations through which the engine changes what the person sees.
/// The engine relies on no result, and lets any exception a view throws pass through.
class GameView
{
public:
    virtual ~GameView() = default;

    /// Shows bitmap 101 (value 1) or 102 (value 2) in the cell's picture.
    virtual void show_piece(Cell cell, CellValue value) = 0;
    /// Leaves the cell's picture empty.
    virtual void clear_piece(Cell cell) = 0;
    /// Shows or hides the strike line of line 1 to 8 (controls Line5 to Line12).
    virtual void set_strike_line(int line, bool visible) = 0;
    /// Shows or hides the "DRAW" banner.
    virtual void set_draw_banner(bool visible) = 0;
    /// Enables or disables the nine cell pictures, Image1 to Image9 in that order.
    virtual void set_cells_enabled(bool enabled) = 0;
    /// Sounds the system's beep once.
    virtual void beep() = 0;

protected:
    GameView() = default;
    GameView(const GameView &) = default;
    GameView &operator=(const GameView &) = default;
};

} // namespace zembrik
