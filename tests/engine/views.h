#pragma once

#include "engine/cell.h"
#include "engine/gameview.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zembrik::test {

// Keeps every view call in order, as text such as "show_piece b2 2".
class RecordingView : public GameView
{
public:
    std::vector<std::string> calls;

    void show_piece(Cell cell, CellValue value) override
    {
        calls.push_back("show_piece " + std::string(cellName(cell)) + ' ' + std::to_string(value));
    }
    void clear_piece(Cell cell) override
    {
        calls.push_back("clear_piece " + std::string(cellName(cell)));
    }
    void set_strike_line(int line, bool visible) override
    {
        calls.push_back("set_strike_line " + std::to_string(line) + (visible ? " true" : " false"));
    }
    void set_draw_banner(bool visible) override
    {
        calls.push_back(std::string("set_draw_banner ") + (visible ? "true" : "false"));
    }
    void set_cells_enabled(bool enabled) override
    {
        calls.push_back(std::string("set_cells_enabled ") + (enabled ? "true" : "false"));
    }
    void beep() override { calls.push_back("beep"); }

    // Hands over the calls and leaves the list empty, so the next comparison sees only what came
    // later.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// What the window would show, kept the way the window keeps it.
class MirrorView : public GameView
{
public:
    std::array<int, 9> picture {}; // 0 none, else the bitmap id
    std::array<bool, 8> strike {};
    bool banner = false;
    bool enabled = true;
    int beeps = 0;
    // Grows when a banner or lock call repeats the current state too, which the flags alone would
    // not reveal.
    int endCalls = 0; // set_draw_banner, set_cells_enabled and beep calls

    void show_piece(Cell cell, CellValue value) override
    {
        picture[static_cast<std::size_t>(cell)] = value == PlayerPiece ? 101 : 102;
    }
    void clear_piece(Cell cell) override { picture[static_cast<std::size_t>(cell)] = 0; }
    void set_strike_line(int line, bool visible) override
    {
        strike.at(static_cast<std::size_t>(line - 1)) = visible;
    }
    void set_draw_banner(bool visible) override
    {
        banner = visible;
        ++endCalls;
    }
    void set_cells_enabled(bool on) override
    {
        enabled = on;
        ++endCalls;
    }
    void beep() override
    {
        ++beeps;
        ++endCalls;
    }
};

// Neither the number of pieces nor whose turn it is gets checked, so tests can set up boards that
// play never reaches. A cell in both lists ends up with the computer.
inline Board position(std::initializer_list<Cell> player, std::initializer_list<Cell> computer)
{
    Board board {};
    for (Cell c : player)
        at(board, c) = PlayerPiece;
    for (Cell c : computer)
        at(board, c) = ComputerPiece;
    return board;
}

} // namespace zembrik::test
