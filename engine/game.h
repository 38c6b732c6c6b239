#pragma once

#include "cell.h"

namespace zembrik {

class GameView;

/// One game of noughts and crosses between the person and the computer.
/// The state is public for reading; only the operations below change it, and every change the
/// window must show goes out through the GameView given at creation (not owned).
class Game
{
public:
    /// An empty board in play. Makes no view call: the window's designed look already agrees.
    explicit Game(GameView &view);

    /// A game in play from a given position, for analysis and tests; makes no view call.
    Game(GameView &view, const Board &position);

    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    /// The nine cells, indexed by cellNumber(cell) - 1: 0 empty, 1 player, 2 computer.
    const Board &cells() const { return m_cells; }
    CellValue cell(Cell c) const { return at(m_cells, c); }
    /// 0 in play, 123 player won, 666 computer won, 454 draw.
    WinCode win() const { return m_win; }

    /// Empties the board and resets the window, in any state, without asking.
    void new_game();
    /// One turn: the person's move at the cell, the computer's answer, then the result check.
    /// A taken cell only runs the result check.
    void play_cell(Cell cell);
    /// Marks every line of three player pieces: win := 123 and its strike line shown.
    void player_win();
    /// Places the computer's piece by the rule table, then shows every computer piece again.
    void comp_move();
    /// Marks every line of three computer pieces: win := 666 and its strike line shown.
    void comp_win();
    /// Turns a full board still in play into a draw; locks the board and beeps if the game is over.
    void wincheck();

private:
    void markLines(CellValue side, WinCode code);

    GameView &m_view;
    Board m_cells {};
    WinCode m_win = InPlay;
};

} // namespace zembrik
