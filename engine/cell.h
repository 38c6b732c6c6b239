#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zembrik {

/// One of the nine squares, in reading order: row a is the top, column 1 the left.
/// A value of this type is always one of the nine, so the engine never checks it.
enum class Cell : std::uint8_t { a1, a2, a3, b1, b2, b3, c1, c2, c3 };

/// Every cell in reading order (a1 .. c3).
inline constexpr std::array<Cell, 9> allCells = {Cell::a1, Cell::a2, Cell::a3, Cell::b1, Cell::b2,
                                                 Cell::b3, Cell::c1, Cell::c2, Cell::c3};

/// The cell's number in reading order, 1 to 9; cell N is shown by picture control ImageN.
constexpr int cellNumber(Cell cell)
{
    return static_cast<int>(cell) + 1;
}

/// The cell's name, "a1" to "c3".
constexpr std::string_view cellName(Cell cell)
{
    constexpr std::array<std::string_view, 9> names
            = {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3"};
    return names[static_cast<std::size_t>(cell)];
}

/// What a cell holds. Kept as the plain 16-bit codes the rest of the game speaks.
using CellValue = std::int16_t;
inline constexpr CellValue Empty = 0;
inline constexpr CellValue PlayerPiece = 1;
inline constexpr CellValue ComputerPiece = 2;

/// The nine cells, indexed by cellNumber(cell) - 1.
using Board = std::array<CellValue, 9>;

constexpr CellValue &at(Board &board, Cell cell)
{
    return board[static_cast<std::size_t>(cell)];
}

constexpr CellValue at(const Board &board, Cell cell)
{
    return board[static_cast<std::size_t>(cell)];
}

/// Game status codes. Deliberately these numbers, not 0 to 3: they are the program's own.
using WinCode = std::int16_t;
inline constexpr WinCode InPlay = 0;
inline constexpr WinCode PlayerWon = 123;
inline constexpr WinCode ComputerWon = 666;
inline constexpr WinCode Draw = 454;

} // namespace zembrik
