#include "game.h"

#include "gameview.h"
#include "lines.h"
#include "rules.h"

#include <algorithm>

namespace zembrik {

Game::Game(GameView &view)
    : m_view(view)
{ }

Game::Game(GameView &view, const Board &position)
    : m_view(view)
    , m_cells(position)
{ }

void Game::new_game()
{
    m_cells.fill(Empty);
    m_win = InPlay;
    for (Cell cell : allCells)
        m_view.clear_piece(cell);
    m_view.set_cells_enabled(true);
    for (int line = 1; line <= static_cast<int>(lineTable.size()); ++line)
        m_view.set_strike_line(line, false);
    m_view.set_draw_banner(false);
}

void Game::play_cell(Cell cell)
{
    // Deliberately no test of win: the lock in wincheck keeps moves from arriving after the end.
    if (at(m_cells, cell) == Empty) {
        // Shown before it is set, so a view that fails to show it leaves the cell empty.
        m_view.show_piece(cell, PlayerPiece);
        at(m_cells, cell) = PlayerPiece;
        player_win();
        if (m_win == InPlay) {
            comp_move();
            comp_win();
        }
    }
    wincheck();
}

void Game::player_win()
{
    markLines(PlayerPiece, PlayerWon);
}

void Game::comp_win()
{
    markLines(ComputerPiece, ComputerWon);
}

void Game::markLines(CellValue side, WinCode code)
{
    // Every line is tested, so two lines completed at once are both struck.
    for (std::size_t i = 0; i < lineTable.size(); ++i) {
        const auto &cells = lineTable[i].cells;
        if (std::ranges::all_of(cells, [&](Cell c) { return at(m_cells, c) == side; })) {
            m_win = code;
            m_view.set_strike_line(static_cast<int>(i) + 1, true);
        }
    }
}

void Game::comp_move()
{
    if (const auto choice = chooseRule(m_cells))
        at(m_cells, choice->target) = ComputerPiece;
    // Every computer piece is shown again, also when the board was full and nothing was placed.
    for (Cell cell : allCells) {
        if (at(m_cells, cell) == ComputerPiece)
            m_view.show_piece(cell, ComputerPiece);
    }
}

void Game::wincheck()
{
    if (m_win == InPlay && std::ranges::none_of(m_cells, [](CellValue v) { return v == Empty; })) {
        m_win = Draw;
        m_view.set_draw_banner(true);
    }
    if (m_win == PlayerWon || m_win == ComputerWon || m_win == Draw) {
        m_view.set_cells_enabled(false);
        m_view.beep();
    }
}

} // namespace zembrik
